// Runs the Windows driver (driver/) under Wine, on an Xvfb of its own with openbox as a user's
// desktop, and passes its lines and its verdict on: status 0 when every check it could make
// passed. What Wine cannot show, the driver reports as NOT CHECKED.
#include "Wine.h"
#include "xharness/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The whole run: two starts, fifteen screens read back, the waits for each; generous.
constexpr std::chrono::milliseconds DriverBound{300000};

// Wine maps the Unix root as Z:.
std::string WindowsPath(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

int Usage() {
    std::fprintf(stderr, "usage: veskora_run_windows_driver --prefix DIR --driver EXE "
                         "--program EXE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, fs::path> paths = {{"--prefix", {}}, {"--driver", {}}, {"--program", {}}};
    const std::span<char*> given(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string> args(std::next(given.begin()), given.end());
    if (args.size() != paths.size() * 2) {
        return Usage();
    }
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const auto path = paths.find(args[i]);
        if (path == paths.end()) {
            return Usage();
        }
        path->second = fs::absolute(args[i + 1]);
    }
    try {
        xharness::DesktopOptions options;
        options.Server.Width = 1024;
        options.Server.Height = 768;
        options.Server.Depth = 24;
        options.WithWindowManager = true;
        xharness::Desktop desktop(options);
        // The server goes before the display, so that no Windows process outlives its X server.
        const wine::Wine wine(paths["--prefix"], desktop.Server().Display());
        auto driver = wine.Launch(paths["--driver"], {WindowsPath(paths["--program"])});
        const auto status = driver->WaitExit(DriverBound);
        std::fputs(driver->StandardOutput().c_str(), stdout);
        std::fputs(driver->StandardError().c_str(), stderr);
        if (!status) {
            std::printf("FAIL  the driver still ran after %lld ms\n",
                        static_cast<long long>(DriverBound.count()));
            return 1;
        }
        std::printf("driver: %s\n", status->Describe().c_str());
        return status->IsSuccess() ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("FAIL  set-up: %s\n", e.what());
        return 1;
    }
}
