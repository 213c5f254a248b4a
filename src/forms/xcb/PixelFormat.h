#pragma once

#include "forms/Color.h"

#include <cstdint>

namespace forms::xcb {

// How a true-colour visual packs red, green and blue into a pixel value, from its channel masks.
class TPixelFormat {
  public:
    TPixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

    // The pixel value of a plain RGB colour: each 8-bit channel scaled to its mask's width.
    [[nodiscard]] std::uint32_t PixelOf(TColor rgb) const;

  private:
    struct TChannel {
        unsigned Shift = 0;
        unsigned Bits = 0;
    };
    [[nodiscard]] static TChannel ChannelOf(std::uint32_t mask);
    [[nodiscard]] static std::uint32_t Place(std::uint8_t value, TChannel channel);

    TChannel red_;
    TChannel green_;
    TChannel blue_;
};

} // namespace forms::xcb
