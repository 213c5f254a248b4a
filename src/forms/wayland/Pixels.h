#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <cstdint>
#include <span>

namespace forms::wayland {

// WL_SHM_FORMAT_XRGB8888 as a native 32-bit word, from a plain 0x00BBGGRR colour.
[[nodiscard]] constexpr std::uint32_t XrgbOf(TColor rgb) {
    return (static_cast<std::uint32_t>(RedOf(rgb)) << 16U) |
           (static_cast<std::uint32_t>(GreenOf(rgb)) << 8U) | BlueOf(rgb);
}

// Fills rect (inside a width-pixel-wide image held row by row) with one pixel value.
void FillPixels(std::span<std::uint32_t> pixels, int width, const TRect& rect, std::uint32_t value);

} // namespace forms::wayland
