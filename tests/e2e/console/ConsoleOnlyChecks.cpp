/*
 * Checks how the program shares the guest's console: what it leaves behind when a signal or a key
 * ends it, how it gives way to another console, and how it reports a display it cannot have. Each
 * check starts its own GuestProgram and takes it from its start to its end. Inputs are mostly
 * followed by a wait for their effect, because the guest runs at its own pace and a later step
 * could otherwise overtake an earlier one.
 */
#include "ConsoleChecks.h"
#include "GuestProgram.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <array>
#include <cstdio>
#include <thread>

namespace console_e2e {

namespace {

// Long enough for a press the program should not see to have shown, were it seen.
constexpr auto Quiet = std::chrono::milliseconds(1000);

// The kernel names the foreground console in this file, such as "tty1". No output gives an empty
// string, which equals no console name, so a caller that polls simply tries again.
std::string ActiveConsole(Guest& guest) {
    const auto exit = guest.Line().Shell("cat /sys/class/tty/tty0/active");
    return exit.Lines.empty() ? std::string() : exit.Lines.front();
}

// signal is the name without its prefix: "TERM" is sent and "SIGTERM" is reported. Status 0
// requires the program to catch the signal and leave by itself; one killed by SIGTERM would come
// back from the guest's shell as 143, which StatusOf turns into signal 15 and not an exit code.
void SignalGivesConsoleBack(ConsoleBackend& backend, const ConsoleContext& context,
                            const std::string& signal) {
    GuestProgram run(backend, context.Program);
    run.ExpectFirstFrame();
    run.Press(kit::Button::Right);
    run.ExpectPattern();
    run.Drive().Signal(signal);
    (void)run.ExpectExit(0, "SIG" + signal);
    run.ExpectConsoleBack();
}

} // namespace

void ExpectActiveConsole(Guest& guest, const std::string& number) {
    // Outlives the wait, so that the failure message can name the console last seen.
    std::string active;
    const bool there = xharness::WaitUntil(
        [&] {
            active = ActiveConsole(guest);
            return active == number;
        },
        kit::StateBound, std::chrono::milliseconds(50));
    kit::Expect(there, active + " is shown, not " + number);
}

void ExpectStartUpError(GuestProgram& run, const std::string& what) {
    const std::string error = run.ExpectExit(1, "its start");
    // The first newline must be the last character, which rules out both a second line and an
    // unfinished one. The prefix is tested first and rejects an empty text, for which size() - 1
    // would wrap round to npos and match.
    kit::Expect(error.rfind("Veskora: ", 0) == 0 && error.find('\n') == error.size() - 1,
                R"(standard error is not one line starting "Veskora: ": ")" + error + "\"");
    kit::Expect(error.find(what) != std::string::npos,
                "the line does not say \"" + what + "\": " + error);
    // The text was just shown to end in a newline, so the format adds none.
    std::printf("    standard error: %s", error.c_str());
}

void AddConsoleChecks(kit::CheckTable& table, ConsoleBackend& backend,
                      const ConsoleContext& context) {
    for (const char* signal : {"TERM", "HUP", "INT"}) {
        table.Run(std::string("SIG") + signal +
                      " ends it with 0 and the console's mode and text come back exactly",
                  [&] { SignalGivesConsoleBack(backend, context, signal); });
    }
    table.Run("keys reach no text underneath: after Tab, Tab and q the console is as it was", [&] {
        GuestProgram run(backend, context.Program);
        run.ExpectFirstFrame();
        run.Drive().Tap({"Tab"});
        run.Drive().Tap({"Tab"});
        // Has to come last, since q ends the program.
        run.Drive().Tap({"q"});
        (void)run.ExpectExit(0, "q");
        run.ExpectConsoleBack();
    });
    table.Run("Ctrl+Alt+F2 gives the display and input up; Ctrl+Alt+F1 shows the screen again",
              [&] {
                  auto& guest = backend.Machine();
                  GuestProgram run(backend, context.Program);
                  run.ExpectFirstFrame();
                  run.Press(kit::Button::Right);
                  run.Press(kit::Button::Right);
                  run.ExpectPattern();
                  guest.Chord({"ctrl", "alt", "f2"});
                  // Confirmed before the click below, which could otherwise reach the program
                  // while it still holds the mouse.
                  ExpectActiveConsole(guest, "tty2");
                  // Away, its presses are not its own.
                  guest.Click("right");
                  // Nothing reports that a press was ignored, so a fixed time has to pass before
                  // the look. The click went straight to the guest and not through run, which
                  // therefore knows nothing of it when the pattern is checked after the return.
                  std::this_thread::sleep_for(Quiet);
                  kit::Expect(run.Drive().Running(),
                              "it ended on the switch: " + run.Drive().StandardError());
                  // The kernel's own keyboard switches back from the text console.
                  guest.Chord({"ctrl", "alt", "f1"});
                  ExpectActiveConsole(guest, "tty1");
                  run.ExpectPattern();
                  run.Press(kit::Button::Right);
                  run.ExpectPattern();
                  run.Drive().Tap({"Escape"});
                  (void)run.ExpectExit(0, "Esc");
                  run.ExpectConsoleBack();
              });
    // The other program is another console program on the seat, as a desktop would be.
    table.Run("the display held by another program: one line, status 1, the other keeps it", [&] {
        GuestProgram holder(backend, context.Program);
        holder.ExpectFirstFrame();
        holder.Press(kit::Button::Right);
        holder.ExpectPattern();
        {
            // The inner scope destroys the second run before holder is looked at again. What
            // follows then concerns holder alone: its picture is still there, and it still answers
            // a press.
            GuestProgram run(backend, context.Program);
            ExpectStartUpError(run, "another program");
        }
        holder.ExpectPattern();
        holder.Press(kit::Button::Right);
        holder.ExpectPattern();
        holder.Drive().Tap({"Escape"});
        (void)holder.ExpectExit(0, "Esc");
        holder.ExpectConsoleBack();
    });
}

void AddNoDeviceChecks(kit::CheckTable& table, ConsoleBackend& backend) {
    table.Run("no display device at all: one line saying so, status 1", [&] {
        // Without a display there is no picture to compare, so the check rests on the exit status
        // and standard error alone.
        GuestProgram run(backend, backend.Program());
        ExpectStartUpError(run, "console: no display device");
    });
}

} // namespace console_e2e
