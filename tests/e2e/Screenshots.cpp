/*
 * Runs the program and saves what the monitor shows as PNG files in the shots directory. One run
 * is stepped through three patterns; a second run, of the throwing program, is given a right press
 * and its error box is saved with some of the window around it. The inner block ends the life of
 * the first run's object before the second run is made.
 */
#include "Checks.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "kit/CheckFailure.h"
#include "xharness/ClientWindows.h"
#include "xharness/Png.h"

#include <algorithm>
#include <thread>

namespace e2e {

namespace {

// Around the box, enough of the window behind it to show where it sits.
constexpr int BoxMargin = 32;

// Grows inner by the margin on all four sides and clamps it to outer. In an outer starting at 0,
// an inner from 100 to 300 gives 68 to 332, width 264; one starting at 10 gives left 0, not -22.
xharness::Rectangle Around(const xharness::Rectangle& inner, const xharness::Rectangle& outer) {
    const int left = std::max(outer.X, inner.X - BoxMargin);
    const int top = std::max(outer.Y, inner.Y - BoxMargin);
    const int right = std::min(outer.Right(), inner.Right() + BoxMargin);
    const int bottom = std::min(outer.Bottom(), inner.Bottom() + BoxMargin);
    return {left, top, right - left, bottom - top};
}

} // namespace

void AddScreenshots(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context) {
    {
        ProgramUnderTest run(desktop, context.Program);
        for (const int pattern : {0, 7, 14}) {
            const std::string file = "pattern-" + std::string(pattern < 10 ? "0" : "") +
                                     std::to_string(pattern) + ".png";
            // The lambda holds file and pattern by reference, so it must be called before this
            // turn of the loop ends.
            table.Run("save " + file, [&] {
                run.Window();
                run.Kit().StepTo(pattern);
                xharness::WritePng(context.Shots / file, run.Capture());
            });
        }
    }
    ProgramUnderTest run(desktop, context.ThrowingProgram);
    table.Run("save error-box.png", [&] {
        run.Window();
        run.ExpectPattern();
        run.Click(3);
        const auto box =
            WaitForTransient(desktop.X(), run.Window(), std::chrono::milliseconds(5000));
        kit::Expect(box.has_value(), "no error box");
        // Let its first paint (text, stop sign) land before reading it back.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Measures the top-level ancestor rather than the box itself, so that a frame put around
        // it by a window manager is in the picture too.
        const auto frame = desktop.X().Geometry(xharness::TopLevelAncestor(desktop.X(), *box));
        kit::Expect(frame.has_value(), "the box went away");
        xharness::WritePng(context.Shots / "error-box.png",
                           desktop.X().GetImage(Around(*frame, run.Monitor())));
    });
}

} // namespace e2e
