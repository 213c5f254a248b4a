#pragma once

#include "TestPatterns.h"
#include "xharness/Image.h"
#include "xharness/PixelFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace wine {

// The suite's own table of what the user must see, the same as on X and Wayland.
inline constexpr int ScreenCount = e2e::PatternCount;
inline constexpr int LastScreen = e2e::LastPattern;
inline constexpr const auto& ScreenRgb = e2e::PatternRgb;
using e2e::HasGrid;
// X buttons: 1 left steps back, 3 right steps on, clamped; everything else stays.
inline constexpr int Step(int screen, int xButton) {
    return e2e::StepModel(screen, xButton);
}

// Grid lines along a side of extent pixels: every extent div 8 from 0, and the frame at the
// far edge.
[[nodiscard]] std::vector<int> GridLines(int extent);

// Nothing when image (the whole monitor) shows exactly that screen; else how it differs.
[[nodiscard]] std::optional<std::string> Mismatch(const xharness::Image& image, int screen);

} // namespace wine
