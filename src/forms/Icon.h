#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace forms {

// An image as 0xAARRGGBB words, row by row, top row first.
struct TIcon {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    [[nodiscard]] bool IsEmpty() const { return Pixels.empty(); }
};

// Reads the XPM subset icons are stored in: one character per pixel, "c #RRGGBB" or "c None".
[[nodiscard]] TIcon ReadXpmIcon(std::string_view xpm);

} // namespace forms
