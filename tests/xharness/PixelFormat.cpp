/*
 * Converts between 8-bit colours and raw pixels whose channels lie wherever the masks put them.
 * Packing scales a channel to its mask's range, then shifts it up to the mask's lowest bit;
 * unpacking shifts down first, then scales to 255. A zero mask yields a zero channel both ways.
 */
#include "xharness/PixelFormat.h"

#include <bit>
#include <cstdio>

namespace xharness {

namespace {

// The largest value a mask holds: 0x3FF00000 shifted down by 20 gives 1023, as long as its bits
// are contiguous. Zero is tested first because countr_zero would return 32, an undefined shift.
std::uint32_t MaxOf(std::uint32_t mask) {
    return mask == 0 ? 0 : mask >> static_cast<unsigned>(std::countr_zero(mask));
}

// Adding half the divisor rounds to nearest: 128 of 255 becomes 16 of 31, which comes back as 132.
std::uint32_t Scale(std::uint32_t value, std::uint32_t fromMax, std::uint32_t toMax) {
    if (fromMax == 0) {
        return 0;
    }
    return (2 * value * toMax + fromMax) / (2 * fromMax);
}

std::uint32_t Place(std::uint8_t value, std::uint32_t mask) {
    const std::uint32_t scaled = Scale(value, 255, MaxOf(mask));
    return mask == 0 ? 0 : scaled << static_cast<unsigned>(std::countr_zero(mask));
}

} // namespace

std::uint32_t PixelFormat::FromRgb(Rgb rgb) const {
    return Place(rgb.R, RedMask) | Place(rgb.G, GreenMask) | Place(rgb.B, BlueMask);
}

std::uint32_t PixelFormat::FromColorWord(std::uint32_t bgr) const {
    return FromRgb(Rgb{static_cast<std::uint8_t>(bgr & 0xFFU),
                       static_cast<std::uint8_t>((bgr >> 8U) & 0xFFU),
                       static_cast<std::uint8_t>((bgr >> 16U) & 0xFFU)});
}

std::uint32_t PixelFormat::Channel(std::uint32_t pixel, std::uint32_t mask) const {
    return mask == 0 ? 0 : (pixel & mask) >> static_cast<unsigned>(std::countr_zero(mask));
}

Rgb PixelFormat::ToRgb(std::uint32_t pixel) const {
    const auto to8 = [&](std::uint32_t mask) {
        return static_cast<std::uint8_t>(Scale(Channel(pixel, mask), MaxOf(mask), 255));
    };
    return Rgb{to8(RedMask), to8(GreenMask), to8(BlueMask)};
}

std::string PixelFormat::Describe(std::uint32_t pixel) const {
    char text[64];
    std::snprintf(text, sizeof text, "0x%08x (r %u, g %u, b %u)", pixel, Channel(pixel, RedMask),
                  Channel(pixel, GreenMask), Channel(pixel, BlueMask));
    return text;
}

PixelFormat Rgb888Format() {
    return {0xFF0000U, 0x00FF00U, 0x0000FFU, 24, 32};
}

} // namespace xharness
