#include "Checks.h"
#include "SuiteContext.h"
#include "SuiteRunner.h"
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

using Checks = std::function<void(CheckTable&, xharness::Desktop&, const SuiteContext&)>;

// Runs groups of checks, one after another, on one fresh Xvfb desktop.
SuiteRunner::Suite OnDesktop(const xharness::DesktopOptions& options, std::vector<Checks> groups,
                             const SuiteContext& context) {
    return [options, groups = std::move(groups), &context](CheckTable& table) {
        xharness::Desktop desktop(options);
        for (const auto& group : groups) {
            group(table, desktop, context);
        }
    };
}

// One entry per server set-up; CTest runs each as a test of its own, in parallel.
std::map<std::string, SuiteRunner::Suite> Suites(const SuiteContext& c) {
    return {
        {"xvfb-800x600",
         OnDesktop(Xvfb(800, 600, 24, true),
                   {AddScreenChecks, AddTaskBarChecks, AddPressChecks, AddLifecycleChecks}, c)},
        {"xvfb-900x650", OnDesktop(Xvfb(900, 650, 24, true), {AddScreenChecks}, c)},
        {"xvfb-1024x768-walk", OnDesktop(Xvfb(1024, 768, 24, true), {AddWalkChecks}, c)},
        {"xvfb-1920x1080",
         OnDesktop(Xvfb(1920, 1080, 24, true), {AddScreenChecks, AddTaskBarChecks}, c)},
        {"xvfb-3840x2160", OnDesktop(Xvfb(3840, 2160, 24, true), {AddScreenChecks}, c)},
        {"xvfb-1920x1080x30", OnDesktop(Xvfb(1920, 1080, 30, true), {AddScreenChecks}, c)},
        // Nothing between XTest and the program here: presses arrive at full speed.
        {"xvfb-1024x768-no-wm",
         OnDesktop(Xvfb(1024, 768, 24, false),
                   {AddScreenChecks, AddTaskBarChecks, AddPressChecks, AddOneKeyCheck}, c)},
        {"keys", OnDesktop(Xvfb(640, 480, 24, true), {AddKeyChecks}, c)},
        {"start-up-errors", [&c](CheckTable& t) { AddStartUpErrorChecks(t, c); }},
        {"xorg-two-monitors", [&c](CheckTable& t) { AddTwoMonitorChecks(t, c); }},
        {"error-box", OnDesktop(Xvfb(1024, 768, 24, true), {AddErrorBoxChecks}, c)},
        {"screenshots", OnDesktop(Xvfb(1920, 1080, 24, true), {AddScreenshots}, c)},
    };
}

} // namespace

int main(int argc, char** argv) {
    SuiteContext context;
    SuiteRunner runner;
    runner.Name = "veskora_e2e";
    runner.Suites = Suites(context);
    runner.Options = {
        {"--program", {[&](const std::string& v) { context.Program = v; }, true, "PATH"}},
        {"--throwing", {[&](const std::string& v) { context.ThrowingProgram = v; }, false, "PATH"}},
        {"--icon", {[&](const std::string& v) { context.IconXpm = v; }, false, "MAINICON.xpm"}},
        {"--shots", {[&](const std::string& v) { context.Shots = v; }, false, "DIR"}},
    };
    runner.SkipReason = [](const std::string& suite) -> std::string {
        if (suite == "xorg-two-monitors" && geteuid() != 0) {
            return "Xorg with the dummy driver needs root";
        }
        return {};
    };
    return runner.Main(argc, argv);
}
