#pragma once

#include "xharness/PixelFormat.h"

#include <array>

namespace e2e {

// What the user must see, written down here from the rules rather than taken from the
// program: the fifteen colours as (red, green, blue), the clamped step and the grid colour.
inline constexpr int PatternCount = 15;
inline constexpr int LastPattern = 14;

inline constexpr std::array<xharness::Rgb, PatternCount> PatternRgb = {{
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
    {0, 0, 0},       // black with a white grid
    {255, 255, 255}, // white with a black grid
}};

inline constexpr bool HasGrid(int pattern) {
    return pattern >= 13;
}

inline constexpr xharness::Rgb GridRgb(int pattern) {
    return pattern % 2 != 0 ? xharness::Rgb{255, 255, 255} : xharness::Rgb{0, 0, 0};
}

// X button numbers: 1 left, 2 middle, 3 right.
inline constexpr int StepModel(int pattern, int xButton) {
    if (xButton == 3) {
        return pattern + 1 > LastPattern ? LastPattern : pattern + 1;
    }
    if (xButton == 1) {
        return pattern - 1 < 0 ? 0 : pattern - 1;
    }
    return pattern;
}

} // namespace e2e
