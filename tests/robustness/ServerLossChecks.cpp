/*
 * Registers checks that kill the X server under the program in four states: on a pattern, on the
 * grid screen, amid a burst of presses and with the error box up. Each check builds its own
 * desktop, then the program on it, brings the program to its state and hands both to one shared
 * helper for the kill and the verdict. The desktop is declared first so that it is destroyed last,
 * after the program that runs on it.
 */
#include "Desktops.h"
#include "ErrorBox.h"
#include "FailureExit.h"
#include "ProgramUnderTest.h"
#include "RobustnessChecks.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"

#include <csignal>
#include <iostream>

namespace robustness {

namespace {

// The server goes without a word, as when it crashes or its machine is switched off.
void KillServerAndExpectOneLine(xharness::Desktop& desktop, e2e::ProgramUnderTest& run) {
    // Must be read before the kill: read later, it could already hold the new line, which would
    // then not count as added.
    const std::string before = run.Process().StandardError();
    desktop.Server().Server().Signal(SIGKILL);
    const std::string line = ExpectFailureLine(run.Process(), before, kit::ExitBound);
    std::cout << "    standard error: " << line;
}

} // namespace

void AddServerLossChecks(kit::CheckTable& table, const Context& context) {
    table.Run("server killed on a pattern: status 1, one line", [&] {
        xharness::Desktop desktop(Xvfb(640, 480, true));
        e2e::ProgramUnderTest run(desktop, context.Program);
        run.Click(3);
        run.ExpectPattern();
        KillServerAndExpectOneLine(desktop, run);
    });
    table.Run("server killed on the grid screen: status 1, one line", [&] {
        xharness::Desktop desktop(Xvfb(640, 480, false));
        e2e::ProgramUnderTest run(desktop, context.Program);
        run.Window();
        run.Kit().StepTo(oracle::LastPattern);
        KillServerAndExpectOneLine(desktop, run);
    });
    table.Run("server killed in a burst of 300 presses: status 1, one line", [&] {
        xharness::Desktop desktop(Xvfb(640, 480, false));
        e2e::ProgramUnderTest run(desktop, context.Program);
        run.ReadyForInput();
        // Every third press is button 1 and the rest button 3, so 100 go back and 200 forward.
        // Nothing waits for them to be handled before the kill.
        for (int i = 0; i < 300; ++i) {
            desktop.Pointer().Click(i % 3 == 0 ? 1 : 3);
        }
        KillServerAndExpectOneLine(desktop, run);
    });
    table.Run("server killed with the error box up: status 1, one more line", [&] {
        xharness::Desktop desktop(Xvfb(640, 480, true));
        e2e::ProgramUnderTest run(desktop, context.ThrowingProgram);
        run.Click(3);
        // The box must be seen before the server dies, or this would only repeat the plain pattern
        // check.
        kit::Expect(e2e::WaitForTransient(desktop.X(), run.Window(), kit::StateBound).has_value(),
                    "no error box; standard error: " + run.Process().StandardError());
        KillServerAndExpectOneLine(desktop, run);
    });
}

} // namespace robustness
