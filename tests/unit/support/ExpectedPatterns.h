#pragma once

#include <array>
#include <cstdint>

// The fifteen pattern colours as 0x00BBGGRR words, written down here from the rules so that a
// wrong entry in the program's own table fails the tests instead of passing them.
inline constexpr std::array<std::uint32_t, 15> ExpectedPatternWords = {
    0x00FF0000, 0x000000FF, 0x0000FF00, 0x00FFFFFF, 0x00000000, 0x00404040, 0x00808080, 0x00A56E3A,
    0x00800000, 0x00000080, 0x00008000, 0x00FF8040, 0x004080FF, 0x00000000, 0x00FFFFFF};
