#pragma once

#include <cstdint>

namespace oracle {

// Plain 8-bit-per-channel colour as a person names it; the tests' one colour type (the X
// harness converts it to a visual's pixels).
struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace oracle
