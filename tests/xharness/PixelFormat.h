#pragma once

#include "oracle/Rgb.h"

#include <cstdint>
#include <string>

namespace xharness {

using Rgb = oracle::Rgb;

// How a visual lays out a pixel: the channel masks and the depth, as the server says.
struct PixelFormat {
    std::uint32_t RedMask = 0;
    std::uint32_t GreenMask = 0;
    std::uint32_t BlueMask = 0;
    int Depth = 0;
    int BitsPerPixel = 0;

    // The raw pixel for an 8-bit colour: each channel scaled to its mask's width with
    // rounding, round(v * max / 255), so on 10 bits 255 is 1023 and 128 is 514.
    [[nodiscard]] std::uint32_t FromRgb(Rgb rgb) const;
    // From a 0x00BBGGRR word (the form library's colour layout).
    [[nodiscard]] std::uint32_t FromColorWord(std::uint32_t bgr) const;
    // The raw channel values of a pixel, each in its mask's width.
    [[nodiscard]] std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) const;
    // Scaled back to 8 bits with rounding (for PNG files and messages).
    [[nodiscard]] Rgb ToRgb(std::uint32_t pixel) const;
    [[nodiscard]] std::string Describe(std::uint32_t pixel) const;
};

// Eight bits a channel in 0x00RRGGBB words: the format of every image read from a file or a
// screenshot (xharness/ImageFile.h), and of the Windows screen DC's 32-bit bitmaps.
[[nodiscard]] PixelFormat Rgb888Format();

} // namespace xharness
