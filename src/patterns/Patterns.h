#pragma once

#include <array>
#include <cstdint>

// The fixed sequence of test screens and the rules on it. Colours are words laid out 0x00BBGGRR.
namespace patterns {

using ColorWord = std::uint32_t;

inline constexpr int PatternCount = 15;
inline constexpr int LastPattern = PatternCount - 1;

inline constexpr std::array<ColorWord, PatternCount> PatternColors = {
    0x00FF0000, // blue
    0x000000FF, // red
    0x0000FF00, // lime
    0x00FFFFFF, // white
    0x00000000, // black
    0x00404040, // dark grey
    0x00808080, // mid grey
    0x00A56E3A, // steel blue
    0x00800000, // navy
    0x00000080, // maroon
    0x00008000, // green
    0x00FF8040, // light blue
    0x004080FF, // orange
    0x00000000, // black, white grid
    0x00FFFFFF, // white, black grid
};

// Position of the pattern on screen; starts at 0 and only ApplyStep moves it.
extern std::int32_t PatternIndex; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Which way a press moves the position. Which button gives which step is the test window's
// to say (the right button forward, the left back, any other none).
enum class Step : std::uint8_t { Back, Stay, Forward };

// The step rule as a pure function: one step at a time, clamped to 0..LastPattern.
[[nodiscard]] constexpr std::int32_t StepPattern(std::int32_t index, Step step) {
    switch (step) {
    case Step::Forward:
        return index + 1 > LastPattern ? LastPattern : index + 1;
    case Step::Back:
        return index - 1 <= 0 ? 0 : index - 1;
    case Step::Stay:
        break;
    }
    return index;
}

[[nodiscard]] constexpr bool PatternWantsGrid(std::int32_t index) {
    return index > 12;
}

// Odd positions get white lines, even ones black: white on black (13), black on white (14).
[[nodiscard]] constexpr ColorWord GridColorFor(std::int32_t index) {
    return index % 2 != 0 ? 0x00FFFFFFU : 0x00000000U;
}

void ApplyStep(Step step);
[[nodiscard]] ColorWord CurrentColor();
[[nodiscard]] ColorWord FirstColor();
[[nodiscard]] bool GridWanted();
[[nodiscard]] ColorWord GridColor();

} // namespace patterns
