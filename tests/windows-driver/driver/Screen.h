#pragma once

#include "Win32.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace driver {

// The primary monitor's MONITORINFO.rcMonitor, in physical pixels (the driver is DPI aware).
[[nodiscard]] RECT PrimaryMonitor();

// Pixels as 0x00RRGGBB words, top row first.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Words;
};

// What the screen shows in area, read back from the screen DC: a bitmap of the screen DC
// filled by BitBlt and read with GetDIBits.
[[nodiscard]] TPixels Capture(const RECT& area);

// Throws unless the monitor shows exactly that screen within bound, the grid included.
void WaitForScreen(int screen, const RECT& monitor, std::chrono::milliseconds bound);

} // namespace driver
