#pragma once

#include "forms/Rect.h"

namespace forms::win32 {

// The primary monitor in screen coordinates: Whole is what a maximized form covers, task bar
// included; Work is the part the task bar and the desktop's tool bars leave.
struct TMonitorAreas {
    TRect Whole;
    TRect Work;
};

[[nodiscard]] TMonitorAreas PrimaryMonitorAreas();
[[nodiscard]] inline TRect PrimaryMonitor() {
    return PrimaryMonitorAreas().Whole;
}

} // namespace forms::win32
