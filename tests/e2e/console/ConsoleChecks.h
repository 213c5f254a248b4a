#pragma once

#include "ConsoleBackend.h"
#include "Guest.h"
#include "kit/CheckTable.h"

#include <string>

namespace console_e2e {

// What the console checks run and where, from the command line.
struct ConsoleContext {
    GuestConfig Guest;
    std::string Program;         // build/veskora, at the same path in the guest
    std::string ThrowingProgram; // the test-only program whose right press throws
    std::string Floor;           // the floor client: a dumb buffer toggled on each press
    std::string Modes;           // prints a terminal's modes (the Debian guest only)
};

class GuestProgram;

// Waits (bounded) until the guest shows this text console ("tty2").
void ExpectActiveConsole(Guest& guest, const std::string& number);
// Fails unless the run ends with status 1 and one line starting "Veskora: " that holds what.
void ExpectStartUpError(GuestProgram& run, const std::string& what);

// The guest's own proof with the floor client: first frame, a press shown, SIGTERM, the
// console back.
void AddFloorChecks(kit::CheckTable& table, ConsoleBackend& backend, const ConsoleContext& context);

// The first frame and all fifteen screens up and down, then Esc with the console back.
void AddScreenChecks(kit::CheckTable& table, ConsoleBackend& backend,
                     const ConsoleContext& context);
// The buttons that do nothing, Tab tapped and held, each closing key, the error box.
void AddInputChecks(kit::CheckTable& table, ConsoleBackend& backend, const ConsoleContext& context);

// What only a console has: the signals that end it with the console's mode and text back,
// nothing typed left on the console, a switch to another console and back, the display held
// by another program.
void AddConsoleChecks(kit::CheckTable& table, ConsoleBackend& backend,
                      const ConsoleContext& context);

// In the Debian guest, through logind: the session and its card handed to the program's
// process while it runs, tty1's modes and text back after an end
// and after SIGKILL, a line typed after that reaching the login shell, a new start, the line
// of a start outside any login session and of one while another console is in the
// foreground.
void AddLogindChecks(kit::CheckTable& table, ConsoleBackend& backend,
                     const ConsoleContext& context);

// The initramfs guest with seatd's socket closed to the ordinary user: one line saying so.
void AddSeatdClosedChecks(kit::CheckTable& table, ConsoleBackend& backend,
                          const ConsoleContext& context);

// A guest with no display device at all.
void AddNoDeviceChecks(kit::CheckTable& table, ConsoleBackend& backend);

} // namespace console_e2e
