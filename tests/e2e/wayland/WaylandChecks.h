#pragma once

#include "kit/CheckTable.h"

#include <string>

namespace wayland_e2e {

// What the checks run and on which monitor, from the command line.
struct WaylandContext {
    std::string Program;         // build/veskora, or the throwing program for the box
    std::string ThrowingProgram; // for the common checks' error box; may be empty
    int Width = 0;               // HEADLESS-1 in device pixels
    int Height = 0;
    std::string Scale = "1"; // as sway takes it: 1, 2, 1.5

    [[nodiscard]] int IntegerScale() const { return std::stoi(Scale); }
};

// One group per scenario, each on a sway of its own with one program run: rows continue it.

// The kit's common checks on the sway back-end (at scale 1 all of them, at other scales the
// first frame and the walk); then the toplevel's names and state and a change of the
// monitor's scale on one run, Shift.
void AddScreensChecks(kit::CheckTable& table, const WaylandContext& context);
// A scale the program cannot honour exactly: one warning line.
void AddFractionalChecks(kit::CheckTable& table, const WaylandContext& context);
// Start-up and press times and memory, printed; a held key repeats, an idle program sleeps.
void AddFigureChecks(kit::CheckTable& table, const WaylandContext& context);
// On a seat without devices, SIGTERM closes it in order with status 0.
void AddSignalChecks(kit::CheckTable& table, const WaylandContext& context);
// swayidle's timeout does not fire while it shows, and does once it has ended.
void AddIdleChecks(kit::CheckTable& table, const WaylandContext& context);
// The compositor killed: one line on standard error and status 1.
void AddLostChecks(kit::CheckTable& table, const WaylandContext& context);
// Moved to a second monitor at scale 2, the grid is exact there.
void AddTwoOutputChecks(kit::CheckTable& table, const WaylandContext& context);
// The throwing program's error box: floats, blocks presses, Enter, OK and Esc dismiss it.
void AddBoxChecks(kit::CheckTable& table, const WaylandContext& context);

} // namespace wayland_e2e
