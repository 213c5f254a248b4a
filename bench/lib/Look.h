#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// One pixel of the screen and the raw value it must have.
struct TPixelCheck {
    int X = 0;
    int Y = 0;
    std::uint32_t Raw = 0;
};

// What the screen must show for a frame to count as there: every check at once. A solid
// screen needs one pixel; a grid screen also its last line and the frame's far corner.
struct TLook {
    std::string Name;
    std::vector<TPixelCheck> Checks;
};

} // namespace bench
