/*
 * Takes two programs from start to a clean exit on one virtual display. One is walked through its
 * screens; the other is made to throw, has its error box dismissed and must then show its pattern
 * again. Results are waited for before the next input goes out, with the long bound passed to the
 * waits.
 */
#include "Desktops.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "RobustnessChecks.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "xharness/ClientWindows.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>

namespace robustness {

namespace {

// Generous: the programs may run under valgrind, some fifty times slower.
constexpr auto Slow = std::chrono::seconds(60);

void WaitUntilUp(xharness::Desktop& desktop, e2e::ProgramUnderTest& run) {
    kit::Expect(xharness::WaitForClient(desktop.X(), "veskora", Slow).has_value(),
                "no window within 60 s; standard error: " + run.Process().StandardError());
}

} // namespace

void AddWalkChecks(kit::CheckTable& table, const Context& context) {
    // Both lambdas hold this desktop by reference, so they have to run before the function
    // returns.
    xharness::Desktop desktop(Xvfb(800, 600, true));
    table.Run("start, all fifteen screens, a key closes it with status 0", [&] {
        e2e::ProgramUnderTest run(desktop, context.Program);
        WaitUntilUp(desktop, run);
        run.ExpectPattern(Slow);
        kit::WalkUp(run.Kit(), Slow);
        run.Kit().Drive().Tap({"Escape"});
        run.ExpectCleanExit(Slow);
    });
    table.Run("start, the error box, Enter, a key closes it with status 0", [&] {
        e2e::ProgramUnderTest run(desktop, context.ThrowingProgram);
        WaitUntilUp(desktop, run);
        run.ExpectPattern(Slow);
        run.Kit().Press(kit::Button::Right);
        kit::Expect(e2e::WaitForTransient(desktop.X(), run.Window(), Slow).has_value(),
                    "no error box within 60 s");
        desktop.Keyboard().Tap(XK_Return);
        // The box must be gone before Escape is sent, so that the key goes to the main window and
        // ends the program.
        kit::Expect(xharness::WaitUntil(
                        [&] { return e2e::NoTransientLeft(desktop.X(), run.Window()); }, Slow),
                    "the box is still up 60 s after Enter");
        run.ExpectPattern(Slow);
        run.Kit().Drive().Tap({"Escape"});
        run.ExpectCleanExit(Slow);
    });
}

} // namespace robustness
