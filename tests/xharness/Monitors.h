#pragma once

#include "xharness/Connection.h"
#include "xharness/Rectangle.h"

#include <string>
#include <vector>

namespace xharness {

// One active RandR output and the rectangle its CRTC shows.
struct Monitor {
    std::string Name;
    Rectangle Area;
    bool Primary = false;
};

// Where an output should show which mode; the mode is found by size.
struct OutputPlacement {
    std::string Name;
    Rectangle Area;
    bool Primary = false;
};

// The active outputs, as RandR reports them now.
[[nodiscard]] std::vector<Monitor> ActiveMonitors(Connection& connection);
// The primary output's rectangle; the whole screen when RandR names no primary.
[[nodiscard]] Rectangle PrimaryArea(Connection& connection);

// Lays the screen out exactly as given: every other output is switched off, the screen is
// resized to hold them all, and modes are added to outputs that do not list them
// (the dummy driver's extra heads list none).
void PlaceOutputs(Connection& connection, const std::vector<OutputPlacement>& placements);

} // namespace xharness
