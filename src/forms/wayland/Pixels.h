#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <cstdint>
#include <span>

namespace forms::wayland {

// WL_SHM_FORMAT_XRGB8888 as a native 32-bit word, from a plain 0x00BBGGRR colour. The unused
// top byte is all ones, as if opaque: weston's pixman renderer copies XRGB words as they are
// into a picture it reads back as ARGB (screenshots, screen sharing), where a zero there is
// fully transparent and shows as black.
[[nodiscard]] constexpr std::uint32_t XrgbOf(TColor rgb) {
    constexpr std::uint32_t Opaque = 0xFF000000U;
    return Opaque | (static_cast<std::uint32_t>(RedOf(rgb)) << 16U) |
           (static_cast<std::uint32_t>(GreenOf(rgb)) << 8U) | BlueOf(rgb);
}

// A channel of a one-pixel buffer (wp_single_pixel_buffer_v1) spans the whole 32 bits:
// 255 is 0xFFFFFFFF, so the byte repeated four times is exact.
[[nodiscard]] constexpr std::uint32_t SinglePixelChannel(std::uint8_t value) {
    constexpr std::uint32_t ByteRepeated = 0x01010101U;
    return value * ByteRepeated;
}

// Fills rect (inside a width-pixel-wide image held row by row) with one pixel value.
void FillPixels(std::span<std::uint32_t> pixels, int width, const TRect& rect, std::uint32_t value);

} // namespace forms::wayland
