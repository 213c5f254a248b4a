#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace forms::wayland {

// One rectangle of one colour, as a paint asked for it.
struct TFill {
    TColor Rgb = 0;
    TRect Rect;
    friend bool operator==(const TFill&, const TFill&) = default;
};

// What a paint drew, as a few dozen words: the background and the fills over it in order. Two
// paints that draw the same picture give equal values, so a frame that still holds one can be
// shown again without a pixel written.
struct TPicture {
    TSize Size;
    TColor Background = 0;
    std::vector<TFill> Fills;
    friend bool operator==(const TPicture&, const TPicture&) = default;
};

// Draws picture into pixels, an image of picture.Size held row by row.
void DrawPicture(std::span<std::uint32_t> pixels, const TPicture& picture);

} // namespace forms::wayland
