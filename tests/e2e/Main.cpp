/*
 * Maps each suite name to a function that sets up its surroundings and runs groups of checks
 * there, then hands that map and the command line options to the kit's runner. The option
 * callbacks in main fill one SuiteContext, and the suites hold a reference to it, so a path is
 * read when a suite runs and not when the map is built. Except for the start-up error and
 * two-monitor suites, which only call their own group, each suite goes through OnDesktop and gets
 * a desktop of its own, with the common checks run before the X-only ones.
 */
#include "Checks.h"
#include "SuiteContext.h"
#include "XBackend.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"
#include "xharness/Desktop.h"

#include <functional>
#include <string>
#include <unistd.h>

using namespace e2e;

namespace {

xharness::DesktopOptions Xvfb(int width, int height, int depth, bool withWindowManager) {
    xharness::DesktopOptions options;
    options.Server.Width = width;
    options.Server.Height = height;
    options.Server.Depth = depth;
    options.WithWindowManager = withWindowManager;
    return options;
}

// Names the set-up for the back-end: Xvfb(1024, 768, 24, false) becomes "Xvfb 1024x768x24, no
// window manager".
std::string NameOf(const xharness::DesktopOptions& options) {
    return "Xvfb " + std::to_string(options.Server.Width) + "x" +
           std::to_string(options.Server.Height) + "x" + std::to_string(options.Server.Depth) +
           (options.WithWindowManager ? ", openbox" : ", no window manager");
}

using XChecks = std::function<void(kit::CheckTable&, xharness::Desktop&, const SuiteContext&)>;
using CommonChecks = std::function<void(kit::CheckTable&, kit::Backend&)>;

// The kit's common checks on the X back-end, then the X-only groups, on one fresh desktop.
kit::SuiteRunner::Suite OnDesktop(const xharness::DesktopOptions& options,
                                  std::vector<CommonChecks> common, std::vector<XChecks> groups,
                                  const SuiteContext& context) {
    // The options and both lists live inside the returned function, because it runs long after
    // this call has returned. The context is held by reference instead, so that values stored
    // later are seen; it must therefore outlive the suite.
    return [options, common = std::move(common), groups = std::move(groups),
            &context](kit::CheckTable& table) {
        // Built when the suite runs, so filling the map creates no desktops. The back-end is
        // declared after the desktop it refers to and so is destroyed before it.
        xharness::Desktop desktop(options);
        XBackend backend(desktop, {context.Program, context.ThrowingProgram}, NameOf(options));
        // The groups share this one desktop, so whatever a group leaves behind on it is there for
        // the next one.
        for (const auto& group : common) {
            group(table, backend);
        }
        for (const auto& group : groups) {
            group(table, desktop, context);
        }
    };
}

// Fixes the third argument, since an entry of CommonChecks takes only the table and the back-end.
void EscOnly(kit::CheckTable& table, kit::Backend& backend) {
    kit::AddClosingKeyChecks(table, backend, kit::KeyRuns::First);
}

void EveryKey(kit::CheckTable& table, kit::Backend& backend) {
    kit::AddClosingKeyChecks(table, backend, kit::KeyRuns::All);
}

// One entry per server set-up; CTest runs each as a test of its own, in parallel. The union
// of the suites runs every common check at least once under openbox, and the screens at
// every size and depth.
std::map<std::string, kit::SuiteRunner::Suite> Suites(const SuiteContext& c) {
    const std::vector<CommonChecks> screens = {kit::AddFirstFrameCheck, kit::AddWalkCheck};
    return {
        {"xvfb-800x600",
         OnDesktop(Xvfb(800, 600, 24, true),
                   {kit::AddFirstFrameCheck, kit::AddWalkCheck, kit::AddButtonChecks,
                    kit::AddWindowManagerChecks, kit::AddErrorBoxCheck, kit::AddEndOfSessionCheck},
                   {AddCoverageChecks, AddTaskBarChecks, AddPressChecks, AddLifecycleChecks}, c)},
        {"xvfb-900x650", OnDesktop(Xvfb(900, 650, 24, true), screens, {AddCoverageChecks}, c)},
        {"xvfb-1024x768-walk", OnDesktop(Xvfb(1024, 768, 24, true), {}, {AddWalkChecks}, c)},
        {"xvfb-1920x1080",
         OnDesktop(Xvfb(1920, 1080, 24, true), screens, {AddCoverageChecks, AddTaskBarChecks}, c)},
        {"xvfb-3840x2160", OnDesktop(Xvfb(3840, 2160, 24, true), screens, {AddCoverageChecks}, c)},
        {"xvfb-1920x1080x30",
         OnDesktop(Xvfb(1920, 1080, 30, true), screens, {AddCoverageChecks}, c)},
        // Nothing between XTest and the program here: presses arrive at full speed.
        {"xvfb-1024x768-no-wm",
         OnDesktop(
             Xvfb(1024, 768, 24, false),
             {kit::AddFirstFrameCheck, kit::AddWalkCheck, kit::AddButtonChecks, EscOnly},
             {AddCoverageChecks, AddTaskBarChecks, AddPressChecks, AddFocusChecks, AddCursorChecks},
             c)},
        {"keys", OnDesktop(Xvfb(640, 480, 24, true), {kit::AddTabCheck, EveryKey}, {}, c)},
        {"screen-saver", OnDesktop(Xvfb(640, 480, 24, true), {}, {AddScreenSaverChecks}, c)},
        {"start-up-errors", [&c](kit::CheckTable& t) { AddStartUpErrorChecks(t, c); }},
        {"xorg-two-monitors", [&c](kit::CheckTable& t) { AddTwoMonitorChecks(t, c); }},
        {"error-box", OnDesktop(Xvfb(1024, 768, 24, true), {}, {AddErrorBoxChecks}, c)},
        {"screenshots", OnDesktop(Xvfb(1920, 1080, 24, true), {}, {AddScreenshots}, c)},
    };
}

} // namespace

int main(int argc, char** argv) {
    SuiteContext context;
    kit::SuiteRunner runner;
    runner.Name = "veskora_e2e";
    // The context is still empty here. That works because the suites keep a reference to it, which
    // also means the context has to stay alive until the runner returns.
    runner.Suites = Suites(context);
    runner.Options = {
        {"--program", {[&](const std::string& v) { context.Program = v; }, true, "PATH"}},
        {"--throwing", {[&](const std::string& v) { context.ThrowingProgram = v; }, false, "PATH"}},
        {"--icon", {[&](const std::string& v) { context.IconXpm = v; }, false, "MAINICON.xpm"}},
        {"--shots", {[&](const std::string& v) { context.Shots = v; }, false, "DIR"}},
        {"--fake-screen-saver",
         {[&](const std::string& v) { context.FakeScreenSaver = v; }, false, "PATH"}},
    };
    // Gives a reason only for the two-monitor suite under an effective user other than root; any
    // other case gets an empty string.
    runner.SkipReason = [](const std::string& suite) -> std::string {
        if (suite == "xorg-two-monitors" && geteuid() != 0) {
            return "Xorg with the dummy driver needs root";
        }
        return {};
    };
    return runner.Main(argc, argv);
}
