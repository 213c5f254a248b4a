#pragma once

#include "CheckTable.h"

#include <string>

namespace wayland_e2e {

// What the checks run and on which monitor, from the command line.
struct WaylandContext {
    std::string Program; // build/veskora, or the throwing program for the box
    int Width = 0;       // HEADLESS-1 in device pixels
    int Height = 0;
    std::string Scale = "1"; // as sway takes it: 1, 2, 1.5

    [[nodiscard]] int IntegerScale() const { return std::stoi(Scale); }
};

// One group per scenario, each on a sway of its own with one program run: rows continue it.

// The first frame, all fifteen screens exact at device resolution, the presses and keys that
// change nothing, the toplevel's names and state, a change of the monitor's scale, Shift.
void AddScreensChecks(e2e::CheckTable& table, const WaylandContext& context);
// A scale the program cannot honour exactly: one warning line.
void AddFractionalChecks(e2e::CheckTable& table, const WaylandContext& context);
// Start-up and press times and memory, printed; a held key repeats, an idle program sleeps.
void AddFigureChecks(e2e::CheckTable& table, const WaylandContext& context);
// On a seat without devices, SIGTERM closes it in order with status 0.
void AddSignalChecks(e2e::CheckTable& table, const WaylandContext& context);
// The compositor killed: one line on standard error and status 1.
void AddLostChecks(e2e::CheckTable& table, const WaylandContext& context);
// Moved to a second monitor at scale 2, the grid is exact there.
void AddTwoOutputChecks(e2e::CheckTable& table, const WaylandContext& context);
// The throwing program's error box: floats, blocks presses, Enter, OK and Esc dismiss it.
void AddBoxChecks(e2e::CheckTable& table, const WaylandContext& context);

} // namespace wayland_e2e
