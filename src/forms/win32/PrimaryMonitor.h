#pragma once

#include "forms/Rect.h"

namespace forms::win32 {

// The primary monitor's whole rectangle in screen coordinates, task bar included: what a
// maximized form covers.
[[nodiscard]] TRect PrimaryMonitor();

} // namespace forms::win32
