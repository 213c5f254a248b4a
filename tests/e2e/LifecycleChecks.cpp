#include "Bounds.h"
#include "CheckFailure.h"
#include "Checks.h"
#include "ProgramUnderTest.h"
#include "xharness/Wait.h"

#include <array>
#include <csignal>
#include <utility>

namespace e2e {

namespace {

constexpr std::uint32_t IconicState = 3;
constexpr std::uint32_t SourcePager = 2;

// The ways a session or a terminal asks a program to end.
constexpr std::array<std::pair<int, const char*>, 3> Signals = {
    {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}}};

bool ShowsOnlyRoot(xharness::Desktop& desktop, const xharness::Rectangle& monitor) {
    // A strip across the middle is enough to see that the window left the screen.
    const xharness::Rectangle strip{monitor.X, monitor.Y + monitor.Height / 2, monitor.Width, 1};
    for (const auto pixel : desktop.X().GetImage(strip).Pixels) {
        if (pixel != desktop.RootPixel()) {
            return false;
        }
    }
    return true;
}

} // namespace

void AddLifecycleChecks(CheckTable& table, xharness::Desktop& desktop,
                        const SuiteContext& context) {
    table.Run("_NET_CLOSE_WINDOW ends it with status 0", [&] {
        ProgramUnderTest run(desktop, context.Program);
        run.ExpectPattern();
        desktop.X().SendToRoot(run.Window(), "_NET_CLOSE_WINDOW", {0, SourcePager, 0, 0, 0});
        run.ExpectCleanExit();
    });
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : Signals) {
        const int signal = entry.first;
        table.Run(std::string(entry.second) + " ends it with status 0", [&] {
            ProgramUnderTest run(desktop, context.Program);
            run.ExpectPattern();
            run.Process().Signal(signal);
            run.ExpectCleanExit();
        });
    }
    ProgramUnderTest run(desktop, context.Program);
    table.Run("iconify takes it off the screen", [&] {
        run.Window();
        for (int i = 0; i < 7; ++i) {
            run.Click(3);
        }
        run.ExpectPattern();
        desktop.X().SendToRoot(run.Window(), "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
        Expect(xharness::WaitUntil(
                   [&] {
                       return !desktop.X().IsViewable(run.Window()) &&
                              ShowsOnlyRoot(desktop, run.Monitor());
                   },
                   StateBound),
               "still viewable or still on the screen " +
                   std::to_string(StateBound.count() / 1000) + " s later");
        Expect(run.Process().Running(), "it ended");
    });
    table.Run("restore shows the same pattern, presses still step (same run)", [&] {
        desktop.X().SendToRoot(run.Window(), "_NET_ACTIVE_WINDOW", {SourcePager, 0, 0, 0, 0});
        Expect(
            xharness::WaitUntil([&] { return desktop.X().IsViewable(run.Window()); }, StateBound),
            "not viewable " + std::to_string(StateBound.count() / 1000) +
                " s after _NET_ACTIVE_WINDOW");
        run.ExpectPattern();
        run.Click(3);
        run.ExpectPattern();
    });
}

} // namespace e2e
