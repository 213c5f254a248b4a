#include "ConsoleChecks.h"
#include "GuestProgram.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <cstdio>
#include <string>

namespace console_e2e {

namespace {

// tty1's display, keyboard and switching modes, as the guest's modes program prints them
// (the guest's shell commands read tty1).
std::string TerminalModes(Guest& guest, const ConsoleContext& context) {
    const auto exit = guest.Line().Shell(context.Modes);
    kit::Expect(exit.Status == 0 && exit.Lines.size() == 1,
                "cannot read tty1's modes: " + exit.Text());
    return exit.Lines.front();
}

void ExpectModesBack(Guest& guest, const ConsoleContext& context, const std::string& before) {
    const std::string after = TerminalModes(guest, context);
    kit::Expect(after == before, "tty1's modes are \"" + after + "\", were \"" + before + "\"");
}

// Typed on the guest's keyboard as its user would, Enter at the end.
void Type(Guest& guest, const std::string& word) {
    for (const char letter : word) {
        guest.Tap(letter == ' ' ? std::string("spc") : std::string(1, letter));
    }
    guest.Tap("ret");
}

} // namespace

void AddLogindChecks(kit::CheckTable& table, ConsoleBackend& backend,
                     const ConsoleContext& context) {
    auto& guest = backend.Machine();
    const std::string atRest = TerminalModes(guest, context);
    std::printf("    tty1 at rest: %s\n", atRest.c_str());
    table.Run("after Esc, tty1's modes and the console's text are as they were", [&] {
        GuestProgram run(backend, context.Program);
        run.ExpectFirstFrame();
        const std::string held = TerminalModes(guest, context);
        kit::Expect(held != atRest, "tty1's modes did not change while it ran: " + held);
        run.Press(kit::Button::Right);
        run.ExpectPattern();
        run.Drive().Tap({"Escape"});
        (void)run.ExpectExit(0, "Esc");
        run.ExpectConsoleBack();
        ExpectModesBack(guest, context, atRest);
    });
    table.Run("SIGKILL at screen 5: logind gives the console back, and a new start runs", [&] {
        {
            GuestProgram run(backend, context.Program);
            run.ExpectFirstFrame();
            for (int press = 0; press < 5; ++press) {
                run.Press(kit::Button::Right);
            }
            run.ExpectPattern();
            run.Drive().Signal("KILL");
            const auto end = run.Drive().WaitForEnd(kit::ExitBound);
            kit::Expect(end && end->Signal == 9, "it did not end by SIGKILL");
            run.ExpectConsoleBack();
            ExpectModesBack(guest, context, atRest);
        }
        GuestProgram again(backend, context.Program);
        again.ExpectFirstFrame();
        again.Drive().Tap({"q"});
        (void)again.ExpectExit(0, "q");
        again.ExpectConsoleBack();
    });
    table.Run("a line typed on the console afterwards reaches the login shell", [&] {
        {
            GuestProgram run(backend, context.Program);
            run.ExpectFirstFrame();
            run.Drive().Tap({"Escape"});
            (void)run.ExpectExit(0, "Esc");
            run.ExpectConsoleBack();
        }
        Type(guest, "touch typed");
        kit::Expect(
            xharness::WaitUntil([&] { return guest.Line().Shell("test -e ~/typed").Status == 0; },
                                kit::StateBound, std::chrono::milliseconds(100)),
            "the shell on tty1 did not run the line typed there");
    });
}

} // namespace console_e2e
