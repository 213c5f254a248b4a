#pragma once

#include "forms/Rect.h"

#include <span>

namespace forms::x11 {

// One RandR output as the server reports it; an output without a CRTC has empty Bounds.
struct TOutputInfo {
    TRect Bounds;
    bool Primary = false;
};

// The monitor the window belongs on: the primary output, else the one at the origin, else the
// first lit one; with none of those (or no RandR at all) the whole screen.
[[nodiscard]] TRect ChooseMonitor(std::span<const TOutputInfo> outputs, const TRect& screen);

} // namespace forms::x11
