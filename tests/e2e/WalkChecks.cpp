#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"

#include <X11/keysym.h>

namespace e2e {

// The walk a person makes: one run from the first frame through every screen to the key that
// ends it, each screen checked whole before the next press.
void AddWalkChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                   const SuiteContext& context) {
    AddFirstFrameCheck(table, desktop, context);
    ProgramUnderTest run(desktop, context.Program);
    table.Run("walk: pattern 0 at start", [&] { run.ExpectPattern(); });
    for (int pattern = 1; pattern < oracle::PatternCount; ++pattern) {
        table.Run("walk: right press to pattern " + std::to_string(pattern) + " (same run)", [&] {
            kit::Expect(run.Pattern() == pattern - 1, "an earlier step failed");
            run.Click(3);
            run.ExpectPattern();
        });
    }
    table.Run("walk: Tab leaves it open, a left press after it still steps (same run)", [&] {
        desktop.Keyboard().Tap(XK_Tab);
        // Keys and presses reach the program in order: once the left press shows, Tab is past.
        run.Click(1);
        run.ExpectPattern();
        kit::Expect(run.Process().Running(),
                    "it ended after Tab: " + run.Process().StandardError());
    });
    table.Run("walk: Shift closes it with status 0 (same run)", [&] {
        desktop.Keyboard().Tap(XK_Shift_L);
        run.ExpectCleanExit(kit::ExitBound);
    });
}

} // namespace e2e
