/*
 * Turns an RGB colour into a pixel value: the constructor reduces each mask to a shift and a bit
 * count, and PixelOf scales, shifts and ORs the three channels.
 */
#include "forms/xcb/PixelFormat.h"

#include <bit>

namespace forms::xcb {

TPixelFormat::TPixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
    : red_(ChannelOf(redMask)), green_(ChannelOf(greenMask)), blue_(ChannelOf(blueMask)) {}

std::uint32_t TPixelFormat::PixelOf(TColor rgb) const {
    return Place(RedOf(rgb), red_) | Place(GreenOf(rgb), green_) | Place(BlueOf(rgb), blue_);
}

TPixelFormat::TChannel TPixelFormat::ChannelOf(std::uint32_t mask) {
    // An empty mask has no lowest bit: the shift below would be by 32, which is undefined.
    if (mask == 0) {
        return {};
    }
    const auto shift = static_cast<unsigned>(std::countr_zero(mask));
    return {shift, static_cast<unsigned>(std::popcount(mask >> shift))};
}

std::uint32_t TPixelFormat::Place(std::uint8_t value, TChannel channel) {
    if (channel.Bits == 0) {
        return 0;
    }
    // Rounded to nearest, so that full intensity stays full on any width: 255 -> 1023 on 10 bits.
    const std::uint64_t top = (std::uint64_t{1} << channel.Bits) - 1U;
    // 128 on 5 bits: (128 * 31 + 127) / 255 = 16.
    const std::uint64_t scaled = (std::uint64_t{value} * top + 127U) / 255U;
    return static_cast<std::uint32_t>(scaled << channel.Shift);
}

} // namespace forms::xcb
