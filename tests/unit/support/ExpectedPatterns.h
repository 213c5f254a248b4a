#pragma once

#include "oracle/Patterns.h"

#include <array>
#include <cstdint>

// The tests' own fifteen colours (tests/oracle) as the form library's 0x00BBGGRR words, so
// that a wrong entry in the program's own table fails the tests instead of passing them.
constexpr std::array<std::uint32_t, oracle::PatternCount> ExpectedWords() {
    std::array<std::uint32_t, oracle::PatternCount> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words.at(i) = oracle::ColorWord(oracle::PatternRgb.at(i));
    }
    return words;
}
inline constexpr std::array<std::uint32_t, oracle::PatternCount> ExpectedPatternWords =
    ExpectedWords();
