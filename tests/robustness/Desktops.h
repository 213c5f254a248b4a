#pragma once

#include "xharness/Desktop.h"

namespace robustness {

// An Xvfb desktop of width x height, with openbox when asked.
[[nodiscard]] inline xharness::DesktopOptions Xvfb(int width, int height, bool windowManager) {
    xharness::DesktopOptions options;
    options.Server.Width = width;
    options.Server.Height = height;
    options.WithWindowManager = windowManager;
    return options;
}

} // namespace robustness
