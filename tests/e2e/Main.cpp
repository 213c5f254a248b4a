#include "CheckTable.h"
#include "Checks.h"
#include "SuiteContext.h"
#include "xharness/Desktop.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

using namespace e2e;

namespace {

// CTest reads this status as "skipped".
constexpr int Skipped = 77;

xharness::DesktopOptions Xvfb(int width, int height, int depth, bool withWindowManager) {
    xharness::DesktopOptions options;
    options.Server.Width = width;
    options.Server.Height = height;
    options.Server.Depth = depth;
    options.WithWindowManager = withWindowManager;
    return options;
}

using Suite = std::function<void(CheckTable&, const SuiteContext&)>;

// Runs checks on a fresh Xvfb desktop.
Suite OnDesktop(
    const xharness::DesktopOptions& options,
    const std::function<void(CheckTable&, xharness::Desktop&, const SuiteContext&)>& checks) {
    return [options, checks](CheckTable& table, const SuiteContext& context) {
        xharness::Desktop desktop(options);
        checks(table, desktop, context);
    };
}

// One entry per server set-up; CTest runs each as a test of its own, in parallel.
std::map<std::string, Suite> Suites() {
    std::map<std::string, Suite> suites;
    suites["xvfb-800x600"] = OnDesktop(Xvfb(800, 600, 24, true), [](auto& t, auto& d, auto& c) {
        AddScreenChecks(t, d, c);
        AddTaskBarChecks(t, d, c);
        AddPressChecks(t, d, c);
        AddLifecycleChecks(t, d, c);
        AddActivationRequestCheck(t, d, c);
    });
    suites["xvfb-900x650"] = OnDesktop(Xvfb(900, 650, 24, true), AddScreenChecks);
    suites["xvfb-1920x1080"] = OnDesktop(Xvfb(1920, 1080, 24, true), [](auto& t, auto& d, auto& c) {
        AddScreenChecks(t, d, c);
        AddTaskBarChecks(t, d, c);
    });
    suites["xvfb-3840x2160"] = OnDesktop(Xvfb(3840, 2160, 24, true), AddScreenChecks);
    suites["xvfb-1920x1080x30"] = OnDesktop(Xvfb(1920, 1080, 30, true), AddScreenChecks);
    suites["xvfb-1024x768-no-wm"] =
        OnDesktop(Xvfb(1024, 768, 24, false), [](auto& t, auto& d, auto& c) {
            AddScreenChecks(t, d, c);
            AddTaskBarChecks(t, d, c);
            // Nothing between XTest and the program here: presses arrive at full speed.
            AddPressChecks(t, d, c);
            AddOneKeyCheck(t, d, c);
            AddFocusChecks(t, d, c);
            AddCursorChecks(t, d, c);
        });
    suites["keys"] = OnDesktop(Xvfb(640, 480, 24, true), AddKeyChecks);
    suites["start-up-errors"] = [](CheckTable& t, const SuiteContext& c) {
        AddStartUpErrorChecks(t, c);
    };
    suites["xorg-two-monitors"] = [](CheckTable& t, const SuiteContext& c) {
        AddTwoMonitorChecks(t, c);
    };
    suites["error-box"] = OnDesktop(Xvfb(1024, 768, 24, true), AddErrorBoxChecks);
    suites["screenshots"] = OnDesktop(Xvfb(1920, 1080, 24, true), AddScreenshots);
    return suites;
}

int Usage(const std::map<std::string, Suite>& suites) {
    std::fprintf(stderr, "usage: veskora_e2e --suite NAME --program PATH [--throwing PATH] "
                         "[--icon MAINICON.xpm] [--shots DIR]\nsuites:");
    for (const auto& [name, suite] : suites) {
        std::fprintf(stderr, " %s", name.c_str());
    }
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const auto suites = Suites();
    SuiteContext context;
    std::string name;
    if (argc % 2 == 0) {
        return Usage(suites);
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--suite") {
            name = value;
        } else if (option == "--program") {
            context.Program = value;
        } else if (option == "--throwing") {
            context.ThrowingProgram = value;
        } else if (option == "--icon") {
            context.IconXpm = value;
        } else if (option == "--shots") {
            context.Shots = value;
        } else {
            return Usage(suites);
        }
    }
    const auto suite = suites.find(name);
    if (suite == suites.end() || context.Program.empty()) {
        return Usage(suites);
    }
    if (name == "xorg-two-monitors" && geteuid() != 0) {
        std::printf("skipped: Xorg with the dummy driver needs root\n");
        return Skipped;
    }
    CheckTable table(name);
    try {
        suite->second(table, context);
    } catch (const std::exception& error) {
        table.Fail("set-up", error.what());
    }
    table.Print();
    return table.AllPassed() ? 0 : 1;
}
