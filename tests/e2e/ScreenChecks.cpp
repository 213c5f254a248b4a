/*
 * Checks what the program puts on the monitor: the frames seen while it starts, then the geometry
 * and window manager state of its window. The start-up check may start the program several times
 * until a read of the old screen precedes the window. The coverage checks share a single run and
 * stop after the geometry when there is no window manager.
 */
#include "Checks.h"
#include "ProgramUnderTest.h"
#include "StartUpFrames.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/Monitors.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <memory>

namespace e2e {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// How many starts the first-frame check makes before a start with no read ahead of the map
// fails it.
constexpr int StartTries = 3;

// Reads the whole screen and not just the primary monitor; a single pixel of another colour makes
// it false.
bool ShowsOnlyTheRoot(xharness::Desktop& desktop) {
    const auto image = desktop.X().GetImage(desktop.X().ScreenArea());
    return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                       [&](std::uint32_t pixel) { return pixel == desktop.RootPixel(); });
}

void ExpectFirstFrame(xharness::Desktop& desktop, const SuiteContext& context) {
    const auto monitor = xharness::PrimaryArea(desktop.X());
    const std::uint32_t blue = desktop.X().Format().FromRgb(oracle::PatternRgb[0]);
    // Declared outside the loop so that the program started inside the callback is still running
    // when the watch has returned.
    std::unique_ptr<ProgramUnderTest> run;
    StartUpFrames frames;
    // A program that maps before the first read leaves nothing seen of the screen from before,
    // so no flash could have been seen either: that start says nothing, and another is made.
    for (int tries = 1;; ++tries) {
        frames = WatchStartUp(desktop.X(), monitor, desktop.RootPixel(), blue, [&] {
            run = std::make_unique<ProgramUnderTest>(desktop, context.Program);
        });
        // A start is final once it has a read from before the window or has shown a fault. With
        // StartTries at 3, tries 1 and 2 may be repeated, while the third is judged as it is.
        if (frames.Before > 0 || !frames.Faults.empty() || tries == StartTries) {
            break;
        }
        // The old run has to go before the wait, and the wait has to succeed before the next
        // start: a leftover window would otherwise be taken for the screen from before.
        run.reset();
        kit::Expect(xharness::WaitUntil([&] { return ShowsOnlyTheRoot(desktop); }, kit::StateBound),
                    "the window was still on the screen after the program ended");
    }
    std::string faults;
    for (const auto& fault : frames.Faults) {
        faults += "\n  " + fault;
    }
    // Faults are reported first because they list what was wrong in single reads; the two checks
    // below only say that something was never seen.
    kit::Expect(frames.Faults.empty(), std::to_string(frames.After) + " reads after the map, " +
                                           std::to_string(frames.Before) + " before:" + faults);
    kit::Expect(frames.ReachedExpected,
                "the monitor never became entirely blue (" + std::to_string(frames.Before) +
                    " reads before the map, " + std::to_string(frames.After) + " after)");
    // Reached with 0 only when the last try, too, had no read ahead of the window.
    kit::Expect(frames.Before > 0, "no frame was captured before the window appeared");
    run->Window();
}

} // namespace

void AddFirstFrameCheck(kit::CheckTable& table, xharness::Desktop& desktop,
                        const SuiteContext& context) {
    table.Run("first frame and every frame after it pure blue",
              [&] { ExpectFirstFrame(desktop, context); });
}

void AddCoverageChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                       const SuiteContext& context) {
    // One run serves all the checks below, which capture it by reference, so the table has to call
    // them before this function returns.
    ProgramUnderTest run(desktop, context.Program);
    auto& x = desktop.X();
    table.Run("window covers exactly the primary monitor " + run.Monitor().Describe(), [&] {
        const auto geometry = x.Geometry(run.Window());
        kit::Expect(geometry.has_value(), "the window is gone");
        kit::Expect(*geometry == run.Monitor(), "window is " + geometry->Describe());
        run.ExpectPattern();
    });
    // The remaining checks look at properties and frames that a window manager maintains, so
    // without one there is nothing to compare.
    if (!desktop.HasWindowManager()) {
        return;
    }
    table.Run("state fullscreen and not above", [&] {
        std::vector<std::string> state;
        // The wait's result is not used: state keeps the last names read, and the expectations
        // below judge those and quote them on failure.
        xharness::WaitUntil(
            [&] {
                state = x.GetAtomNames(run.Window(), "_NET_WM_STATE");
                return Contains(state, "_NET_WM_STATE_FULLSCREEN");
            },
            kit::StateBound);
        std::string seen;
        for (const auto& name : state) {
            seen += " " + name;
        }
        kit::Expect(Contains(state, "_NET_WM_STATE_FULLSCREEN"), "_NET_WM_STATE is" + seen);
        kit::Expect(!Contains(state, "_NET_WM_STATE_ABOVE"), "_NET_WM_STATE is" + seen);
    });
    table.Run("undecorated: frame is the window, no extents", [&] {
        // A window manager may put the window inside a frame of its own. With no decoration that
        // frame has the monitor's exact geometry, just as the window has.
        const auto frame = xharness::TopLevelAncestor(x, run.Window());
        const auto outer = x.Geometry(frame);
        kit::Expect(outer.has_value() && *outer == run.Monitor(),
                    "frame is " + (outer ? outer->Describe() : std::string("gone")));
        // The property may be absent, which passes; if it is there, every word in it must be 0.
        if (const auto extents = x.GetProperty(run.Window(), "_NET_FRAME_EXTENTS")) {
            const auto words = extents->Words();
            kit::Expect(std::all_of(words.begin(), words.end(), [](auto w) { return w == 0; }),
                        "_NET_FRAME_EXTENTS are not all 0");
        }
    });
}

} // namespace e2e
