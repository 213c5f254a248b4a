/*
 * Expands the flags of a line picture into its two strips. The column strip is opaque throughout
 * and the row strip is clear between its lines, so the rows can lie over the columns.
 */
#include "forms/wayland/LinePicture.h"

#include "forms/wayland/Buffers.h"

#include <algorithm>

namespace forms::wayland {

void DrawColumnStrip(std::span<std::uint32_t> pixels, int rows, const TLinePicture& lines) {
    const auto width = static_cast<std::size_t>(lines.Size.Width);
    const std::uint32_t background = XrgbOf(lines.Background);
    const std::uint32_t line = XrgbOf(lines.Lines);
    // The first row is written whatever rows is, so pixels must have room for at least one; the
    // others are copies of it.
    for (std::size_t x = 0; x < width; ++x) {
        pixels[x] = lines.Columns[x] ? line : background;
    }
    for (std::size_t row = 1; row < static_cast<std::size_t>(rows); ++row) {
        std::copy_n(pixels.begin(), width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
}

void DrawRowStrip(std::span<std::uint32_t> pixels, int columns, const TLinePicture& lines) {
    const std::uint32_t line = XrgbOf(lines.Lines); // opaque: its top byte is all ones
    const auto across = static_cast<std::size_t>(columns);
    for (std::size_t y = 0; y < lines.Rows.size(); ++y) {
        // With 2 columns and Rows {false, true} the strip becomes 0, 0, line, line.
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * across), across,
                    lines.Rows[y] ? line : 0U);
    }
}

} // namespace forms::wayland
