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

// A line typed on tty1 that makes file in the home: fails unless the login shell ran it.
void ExpectTypedLineRun(Guest& guest, const std::string& file) {
    Type(guest, "touch " + file);
    kit::Expect(
        xharness::WaitUntil([&] { return guest.Line().Shell("test -e ~/" + file).Status == 0; },
                            kit::StateBound, std::chrono::milliseconds(100)),
        "the shell on tty1 did not run the line typed there");
}

// What logind's record of the login session (readable by anyone) says under key: CONTROLLER,
// the bus name that took control of it, or DEVICES, what it handed over.
std::string SessionRecord(Guest& guest, const std::string& key) {
    const auto read =
        guest.Line().Shell("sed -n 's/^" + key + "=//p' /run/systemd/sessions/$XDG_SESSION_ID");
    return read.Lines.empty() ? std::string() : read.Lines.front();
}

// The session is the program's: logind handed control of it, and the card, to its process.
void ExpectSessionTakenBy(Guest& guest, const ConsoleDriver& program) {
    const std::string controller = SessionRecord(guest, "CONTROLLER");
    kit::Expect(!controller.empty(), "logind records no controller of the session");
    const auto owner = guest.Line().Shell("busctl status " + controller + " | sed -n 's/^PID=//p'");
    const std::string pid = std::to_string(guest.Line().Pid(program.Id()));
    kit::Expect(owner.Lines.size() == 1 && owner.Lines.front() == pid,
                "the session's controller " + controller + " is not the program (" + pid +
                    "): " + owner.Text());
    const std::string devices = SessionRecord(guest, "DEVICES");
    kit::Expect((" " + devices).find(" 226:") != std::string::npos,
                "logind handed over no card: devices \"" + devices + "\"");
}

// Started by the user's service manager: the same user, but outside the login session.
std::string StartedOutsideTheSession(Guest& guest, const std::string& program) {
    const auto started =
        guest.Line().Shell("rm -f /tmp/outside.*; systemd-run --user --quiet --collect sh -c '" +
                           program + " 2>/tmp/outside.err; echo $? >/tmp/outside.status'");
    kit::Expect(started.Status == 0, "systemd-run did not start it: " + started.Text());
    std::string status;
    const bool ended = xharness::WaitUntil(
        [&] {
            const auto read = guest.Line().Shell("cat /tmp/outside.status");
            status = read.Lines.empty() ? std::string() : read.Lines.front();
            return read.Status == 0 && !status.empty();
        },
        kit::ExitBound, std::chrono::milliseconds(200));
    kit::Expect(ended, "it did not end");
    kit::Expect(status == "1", "it ended with " + status + ", not 1");
    return guest.Line().Shell("cat /tmp/outside.err").Text();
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
        ExpectSessionTakenBy(guest, run.Drive());
        run.Press(kit::Button::Right);
        run.ExpectPattern();
        run.Drive().Tap({"Escape"});
        (void)run.ExpectExit(0, "Esc");
        run.ExpectConsoleBack();
        ExpectModesBack(guest, context, atRest);
    });
    table.Run("SIGKILL at screen 5: the console back, a typed line run, a new start runs", [&] {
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
            // logind gives the console back to its shell.
            run.ExpectConsoleBack();
            ExpectModesBack(guest, context, atRest);
            ExpectTypedLineRun(guest, "killed");
        }
        GuestProgram again(backend, context.Program);
        again.ExpectFirstFrame();
        again.Drive().Tap({"q"});
        (void)again.ExpectExit(0, "q");
        again.ExpectConsoleBack();
    });
    table.Run("started outside any login session: one line saying so, status 1", [&] {
        const std::string error = StartedOutsideTheSession(guest, context.Program);
        std::printf("    standard error: %s", error.c_str());
        kit::Expect(error.rfind("Veskora: ", 0) == 0 && error.find('\n') == error.size() - 1,
                    "standard error is not one line starting \"Veskora: \": " + error);
        kit::Expect(error.find("not started from a login session") != std::string::npos,
                    "the line does not say it is not in a login session: " + error);
    });
    // Started from tty1 while the user looks at tty2: logind's seat is not that session's now.
    // (seatd instead gives the seat on the console in the foreground.)
    table.Run("started while another console is in the foreground: one line saying so, status 1",
              [&] {
                  guest.Chord({"ctrl", "alt", "f2"});
                  ExpectActiveConsole(guest, "tty2");
                  {
                      GuestProgram run(backend, context.Program);
                      ExpectStartUpError(run, "not the one in the foreground");
                  }
                  guest.Chord({"ctrl", "alt", "f1"});
                  ExpectActiveConsole(guest, "tty1");
              });
    table.Run("a line typed on the console afterwards reaches the login shell", [&] {
        {
            GuestProgram run(backend, context.Program);
            run.ExpectFirstFrame();
            run.Drive().Tap({"Escape"});
            (void)run.ExpectExit(0, "Esc");
            run.ExpectConsoleBack();
        }
        ExpectTypedLineRun(guest, "typed");
    });
}

} // namespace console_e2e
