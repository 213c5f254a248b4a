#pragma once

#include "xharness/PixelFormat.h"
#include "xharness/Rectangle.h"

#include <cstdint>
#include <span>
#include <vector>

namespace xharness {

// Pixels read back from the server as raw pixel words of the visual, row by row.
struct Image {
    Rectangle Area; // where on the screen it was read
    PixelFormat Format;
    std::vector<std::uint32_t> Pixels;

    [[nodiscard]] int Width() const { return Area.Width; }
    [[nodiscard]] int Height() const { return Area.Height; }
    [[nodiscard]] std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Area.Width) +
                      static_cast<std::size_t>(x)];
    }
    [[nodiscard]] std::span<const std::uint32_t> Row(int y) const {
        return std::span<const std::uint32_t>(Pixels).subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(Area.Width),
            static_cast<std::size_t>(Area.Width));
    }
};

} // namespace xharness
