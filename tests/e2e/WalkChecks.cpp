#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"

namespace e2e {

// The walk a person makes: one run from the first frame through every screen to the key that
// ends it, each screen checked whole before the next press.
void AddWalkChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                   const SuiteContext& context) {
    AddFirstFrameCheck(table, desktop, context);
    ProgramUnderTest run(desktop, context.Program);
    table.Run("walk: pattern 0 at start", [&] { run.ExpectPattern(); });
    table.Run("walk: right presses up through every screen, each exact (same run)",
              [&] { kit::WalkUp(run.Kit()); });
    table.Run("walk: Tab leaves it open, a left press after it still steps (same run)", [&] {
        run.Kit().Drive().Tap({"Tab"});
        // Keys and presses reach the program in order: once the left press shows, Tab is past.
        run.Kit().Press(kit::Button::Left);
        run.ExpectPattern();
        kit::Expect(run.Process().Running(),
                    "it ended after Tab: " + run.Process().StandardError());
    });
    table.Run("walk: Shift closes it with status 0 (same run)", [&] {
        run.Kit().Drive().Tap({"Shift_L"});
        run.ExpectCleanExit(kit::ExitBound);
    });
}

} // namespace e2e
