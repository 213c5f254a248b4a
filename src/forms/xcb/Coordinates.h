#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace forms::xcb {

// X carries positions in 16 signed bits and sizes in 16 unsigned ones: a value beyond them is
// clamped to the nearest one the protocol can say, never wrapped round to a far-off one.
[[nodiscard]] inline std::int16_t Coordinate(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

[[nodiscard]] inline std::uint16_t Extent(int v) {
    return static_cast<std::uint16_t>(
        std::clamp<int>(v, 0, std::numeric_limits<std::uint16_t>::max()));
}

} // namespace forms::xcb
