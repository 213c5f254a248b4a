#pragma once

#include "Win32.h"
#include "xharness/Image.h"

namespace driver {

// The primary monitor's MONITORINFO.rcMonitor, in physical pixels (the driver is DPI aware).
[[nodiscard]] RECT PrimaryMonitor();

// What the screen shows in area, read back from the screen DC (a bitmap of the screen DC
// filled by BitBlt and read with GetDIBits), in xharness::Rgb888Format().
[[nodiscard]] xharness::Image Capture(const RECT& area);

} // namespace driver
