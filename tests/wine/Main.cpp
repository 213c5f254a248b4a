#include "Checks.h"
#include "Wine.h"
#include "WineBackend.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"
#include "xharness/Desktop.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

using namespace wine;

namespace {

struct Options {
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

using DesktopChecks = std::function<void(kit::CheckTable&, WineBackend&, xharness::Desktop&)>;

// A fresh Xvfb (and openbox when asked) and one wineserver for all the suite's checks; the
// server goes before the display, so that no Windows process outlives its X server.
kit::SuiteRunner::Suite OnDesktop(const xharness::DesktopOptions& desktopOptions,
                                  const std::string& name, const Options& options,
                                  const DesktopChecks& add) {
    return [desktopOptions, name, &options, add](kit::CheckTable& table) {
        xharness::Desktop desktop(desktopOptions);
        const Wine wine(options.Prefix, desktop.Server().Display());
        WineBackend backend(wine, options.Under, desktop, name);
        add(table, backend, desktop);
    };
}

// The kit's common checks before the end of the session, which ends the Windows session and
// so comes last.
void CommonChecks(kit::CheckTable& table, WineBackend& backend, kit::KeyRuns keys) {
    kit::AddFirstFrameCheck(table, backend);
    kit::AddWalkCheck(table, backend);
    kit::AddButtonChecks(table, backend);
    kit::AddTabCheck(table, backend);
    kit::AddClosingKeyChecks(table, backend, keys);
}

// Wine's start-up is slow: each suite runs alone (see CMakeLists.txt), so the closing keys run
// all under openbox and only the first without a window manager.
std::map<std::string, kit::SuiteRunner::Suite> Suites(const Options& options) {
    std::map<std::string, kit::SuiteRunner::Suite> suites;
    suites["openbox-800x600"] =
        OnDesktop(Xvfb(800, 600, true), "Wine, openbox", options,
                  [](kit::CheckTable& table, WineBackend& backend, xharness::Desktop& desktop) {
                      CommonChecks(table, backend, kit::KeyRuns::All);
                      kit::AddWindowManagerChecks(table, backend);
                      AddStartedMinimizedCheck(table, backend);
                      AddWindowIconChecks(table, backend);
                      AddDisplayAwakeChecks(table, backend);
                      AddOtherLoopPaintCheck(table, backend, desktop);
                      kit::AddEndOfSessionCheck(table, backend);
                  });
    suites["no-wm-900x650"] =
        OnDesktop(Xvfb(900, 650, false), "Wine, no window manager", options,
                  [](kit::CheckTable& table, WineBackend& backend, xharness::Desktop& /*desktop*/) {
                      CommonChecks(table, backend, kit::KeyRuns::First);
                      kit::AddEndOfSessionCheck(table, backend);
                  });
    suites["error-box"] =
        OnDesktop(Xvfb(1024, 768, true), "Wine, openbox", options,
                  [](kit::CheckTable& table, WineBackend& backend, xharness::Desktop& desktop) {
                      kit::AddErrorBoxCheck(table, backend);
                      AddErrorBoxChecks(table, backend, desktop);
                  });
    suites["unit"] = [&options](kit::CheckTable& table) {
        // A display of their own: the window system's tests make real windows, and would
        // skip without one.
        xharness::Desktop desktop(Xvfb(800, 600, false));
        const Wine wine(options.Prefix, desktop.Server().Display());
        AddUnitTestChecks(table, wine, options.Under);
    };
    suites["installer"] = [&options](kit::CheckTable& table) {
        const Wine wine(options.Prefix, "");
        AddInstallerChecks(table, wine, options.Under);
    };
    return suites;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    kit::SuiteRunner runner;
    runner.Name = "veskora_wine";
    runner.Suites = Suites(options);
    // Wine takes only absolute paths; CTest's working directory is not ours.
    const auto path = [](std::filesystem::path& into) {
        return [&into](const std::string& value) { into = std::filesystem::absolute(value); };
    };
    runner.Options = {
        {"--prefix", {path(options.Prefix), true, "DIR"}},
        {"--program", {path(options.Under.Program), true, "EXE"}},
        {"--throwing", {path(options.Under.Throwing), false, "EXE"}},
        {"--box-probe", {path(options.Under.BoxProbe), false, "EXE"}},
        {"--syscommand-probe", {path(options.Under.SysCommandProbe), false, "EXE"}},
        {"--menu-probe", {path(options.Under.MenuProbe), false, "EXE"}},
        {"--unit-tests", {path(options.Under.UnitTests), false, "DIR"}},
        {"--packages", {path(options.Under.Packages), false, "DIR"}},
        {"--icon", {path(options.Under.IconXpm), false, "XPM"}},
        {"--no-icons", {path(options.Under.NoIcons), false, "EXE"}},
    };
    return runner.Main(argc, argv);
}
