#pragma once

#include "xharness/Image.h"
#include "xharness/PixelFormat.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace wine {

// What the user must see, written down here rather than taken from the program: the
// fifteen screens as (red, green, blue), the clamped step and the grid.
inline constexpr int ScreenCount = 15;
inline constexpr int LastScreen = 14;

inline constexpr std::array<xharness::Rgb, ScreenCount> ScreenRgb = {{
    {0, 0, 255},     // blue
    {255, 0, 0},     // red
    {0, 255, 0},     // lime
    {255, 255, 255}, // white
    {0, 0, 0},       // black
    {64, 64, 64},    // dark grey
    {128, 128, 128}, // mid grey
    {58, 110, 165},  // steel blue
    {0, 0, 128},     // navy
    {128, 0, 0},     // maroon
    {0, 128, 0},     // green
    {64, 128, 255},  // light blue
    {255, 128, 64},  // orange
    {0, 0, 0},       // black, white grid
    {255, 255, 255}, // white, black grid
}};

inline constexpr bool HasGrid(int screen) {
    return screen >= 13;
}

// X buttons: 1 left steps back, 3 right steps on, clamped; everything else stays.
inline constexpr int Step(int screen, int xButton) {
    if (xButton == 3) {
        return screen < LastScreen ? screen + 1 : LastScreen;
    }
    if (xButton == 1) {
        return screen > 0 ? screen - 1 : 0;
    }
    return screen;
}

// Grid lines along a side of extent pixels: every extent div 8 from 0, and the frame at the
// far edge.
[[nodiscard]] std::vector<int> GridLines(int extent);

// Nothing when image (the whole monitor) shows exactly that screen; else how it differs.
[[nodiscard]] std::optional<std::string> Mismatch(const xharness::Image& image, int screen);

} // namespace wine
