#include "Checks.h"
#include "Wine.h"
#include "xharness/Desktop.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>

using namespace wine;

namespace {

struct Options {
    std::string Suite;
    std::filesystem::path Prefix;
    Builds Under;
};

xharness::DesktopOptions Xvfb(int width, int height, bool withWindowManager) {
    xharness::DesktopOptions options;
    options.Server.Width = width;
    options.Server.Height = height;
    options.Server.Depth = 24;
    options.WithWindowManager = withWindowManager;
    return options;
}

using DesktopChecks =
    std::function<void(CheckRunner&, const Wine&, xharness::Desktop&, const Builds&)>;
using Suite = std::function<void(CheckRunner&, const Options&)>;

// A fresh Xvfb (and openbox when asked) and one wineserver for all the suite's checks; the
// server goes before the display, so that no Windows process outlives its X server.
Suite OnDesktop(const xharness::DesktopOptions& desktopOptions, const DesktopChecks& add) {
    return [desktopOptions, add](CheckRunner& checks, const Options& options) {
        xharness::Desktop desktop(desktopOptions);
        const Wine wine(options.Prefix, desktop.Server().Display());
        add(checks, wine, desktop, options.Under);
    };
}

std::map<std::string, Suite> Suites() {
    std::map<std::string, Suite> suites;
    suites["openbox-800x600"] =
        OnDesktop(Xvfb(800, 600, true), [](auto& c, auto& w, auto& d, auto& b) {
            AddScreenChecks(c, w, d, b);
            AddKeyChecks(c, w, d, b);
            AddWindowManagerChecks(c, w, d, b);
            AddEndOfSessionCheck(c, w, d, b);
        });
    suites["no-wm-900x650"] =
        OnDesktop(Xvfb(900, 650, false), [](auto& c, auto& w, auto& d, auto& b) {
            AddScreenChecks(c, w, d, b);
            AddKeyChecks(c, w, d, b);
            AddEndOfSessionCheck(c, w, d, b);
        });
    suites["error-box"] = OnDesktop(Xvfb(1024, 768, true), AddErrorBoxChecks);
    suites["unit"] = [](CheckRunner& checks, const Options& options) {
        const Wine wine(options.Prefix, "");
        AddUnitTestChecks(checks, wine, options.Under);
    };
    suites["installer"] = [](CheckRunner& checks, const Options& options) {
        const Wine wine(options.Prefix, "");
        AddInstallerChecks(checks, wine, options.Under);
    };
    return suites;
}

int Usage() {
    std::fprintf(stderr, "usage: veskora_wine --suite NAME --prefix DIR --program EXE "
                         "[--throwing EXE] [--box-probe EXE] [--unit-tests DIR] "
                         "[--packages DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const std::map<std::string, std::filesystem::path*> paths = {
        {"--prefix", &options.Prefix},
        {"--program", &options.Under.Program},
        {"--throwing", &options.Under.Throwing},
        {"--box-probe", &options.Under.BoxProbe},
        {"--unit-tests", &options.Under.UnitTests},
        {"--packages", &options.Under.Packages},
    };
    const std::span<char*> given(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string> args(std::next(given.begin()), given.end());
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--suite") {
            options.Suite = args[i + 1];
        } else if (const auto path = paths.find(args[i]); path != paths.end()) {
            // Wine takes only absolute prefixes; CTest's working directory is not ours.
            *path->second = std::filesystem::absolute(args[i + 1]);
        } else {
            return Usage();
        }
    }
    const auto suites = Suites();
    const auto suite = suites.find(options.Suite);
    if (suite == suites.end() || options.Prefix.empty()) {
        return Usage();
    }
    CheckRunner checks(options.Suite);
    try {
        suite->second(checks, options);
    } catch (const std::exception& e) {
        std::printf("FAIL  %s: set-up: %s\n", options.Suite.c_str(), e.what());
        return 1;
    }
    return checks.Failures() == 0 ? 0 : 1;
}
