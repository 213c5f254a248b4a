#pragma once

#include "forms/wayland/Picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace forms::wayland {

// A picture that is a background crossed by lines of one colour, each the whole height or the
// whole width of the frame: the grid of the last two screens, as the paint handed it over
// (TFrameTarget::Lines). Such a picture is two strips, one row of the columns and one column
// of the rows, each stretched over the frame.
struct TLinePicture {
    TSize Size;
    TColor Background = 0;
    TColor Lines = 0;
    std::vector<bool> Columns; // Size.Width entries: the column is a line
    std::vector<bool> Rows;    // Size.Height entries
    friend bool operator==(const TLinePicture&, const TLinePicture&) = default;
};

// The strip of the columns, rows x Size.Width XRGB pixels: every row the background with the
// columns' lines, so that a row just past the one shown holds the same.
void DrawColumnStrip(std::span<std::uint32_t> pixels, int rows, const TLinePicture& lines);
// The strip of the rows, Size.Height x columns ARGB pixels: the rows' lines opaque, the rest
// clear, every column alike.
void DrawRowStrip(std::span<std::uint32_t> pixels, int columns, const TLinePicture& lines);

} // namespace forms::wayland
