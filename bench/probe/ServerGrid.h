#pragma once

#include "PixelReader.h"
#include "Subject.h"

#include <cstddef>
#include <vector>
#include <xcb/xcb.h>

namespace probe {

// The server's own cost of the grid: the probe itself (no client to wake) has the server fill
// a window of the screen's size, by turns with and without the grid's rectangles after the
// fill in the same write, on the colours of 13 and 14; the times run from the write until the
// screen shows it.
struct TServerGridTimes {
    std::vector<double> Fill;
    std::vector<double> FillAndGrid;
};

[[nodiscard]] TServerGridTimes
DrawGridByServer(xcb_connection_t* connection, const xcb_screen_t& screen,
                 const TPixelReader& reader, const bench::TProbePoints& points,
                 const xharness::PixelFormat& format, std::size_t draws);

} // namespace probe
