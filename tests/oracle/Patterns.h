#pragma once

#include "oracle/Rgb.h"

#include <array>
#include <cstdint>
#include <vector>

// What the user must see, written down here from the rules and never taken from the program,
// so that a wrong entry in the program's own tables fails the tests instead of passing them:
// the fifteen colours, the clamped step, and where the grid's frame and lines fall. The unit
// tests, every end-to-end back-end and the benchmarks take it from here, and from nowhere
// else.
namespace oracle {

inline constexpr int PatternCount = 15;
inline constexpr int LastPattern = PatternCount - 1;

inline constexpr std::array<Rgb, PatternCount> PatternRgb = {{
    {0, 0, 255},     // 0 blue
    {255, 0, 0},     // 1 red
    {0, 255, 0},     // 2 lime
    {255, 255, 255}, // 3 white
    {0, 0, 0},       // 4 black
    {64, 64, 64},    // 5 dark grey
    {128, 128, 128}, // 6 mid grey
    {58, 110, 165},  // 7 steel blue
    {0, 0, 128},     // 8 navy
    {128, 0, 0},     // 9 maroon
    {0, 128, 0},     // 10 green
    {64, 128, 255},  // 11 light blue
    {255, 128, 64},  // 12 orange
    {0, 0, 0},       // 13 black, with a white grid
    {255, 255, 255}, // 14 white, with a black grid
}};

inline constexpr Rgb Background(int pattern) {
    return PatternRgb.at(static_cast<std::size_t>(pattern));
}

inline constexpr bool HasGrid(int pattern) {
    return pattern >= 13;
}

// White lines on the odd grid screen, black on the even one.
inline constexpr Rgb GridRgb(int pattern) {
    return pattern % 2 != 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

// The form library's colour layout, 0x00BBGGRR.
inline constexpr std::uint32_t ColorWord(Rgb rgb) {
    return static_cast<std::uint32_t>(rgb.B) << 16U | static_cast<std::uint32_t>(rgb.G) << 8U |
           rgb.R;
}

// What a press does to the position: back, forward, or nothing (every other button).
enum class Step { Back, Forward, None };

// The next position, clamped at both ends.
inline constexpr int Stepped(int pattern, Step step) {
    if (step == Step::Forward) {
        return pattern < LastPattern ? pattern + 1 : LastPattern;
    }
    if (step == Step::Back) {
        return pattern > 0 ? pattern - 1 : 0;
    }
    return pattern;
}

// The grid rule, for one side of extent pixels: a line at every multiple of extent div 8
// from 0 while inside (at 0 alone when the side is shorter than 8), and the frame's far edge
// at extent - 1. Ascending, each once; nothing for an empty side.
inline std::vector<int> GridLines(int extent) {
    std::vector<int> lines;
    const int step = extent / 8 > 0 ? extent / 8 : extent;
    for (int at = 0; at < extent; at += step) {
        lines.push_back(at);
    }
    if (!lines.empty() && lines.back() != extent - 1) {
        lines.push_back(extent - 1);
    }
    return lines;
}

} // namespace oracle
