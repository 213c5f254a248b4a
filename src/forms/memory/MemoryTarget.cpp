/*
 * Keeps the pixels row by row in one vector, with no padding between rows, so pixel (x, y) is at y
 * * width + x. Both the fills and the reads check their coordinates against the size first.
 */
#include "forms/memory/MemoryTarget.h"

#include <algorithm>
#include <stdexcept>

namespace forms::memory {

TMemoryTarget::TMemoryTarget(TSize size, TColor fill)
    : size_(size),
      pixels_(static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height), fill) {}

// Rectangles are checked one at a time, so those before a bad one are already filled when it
// throws. At width 10, columns 3 up to 5 of row 2 are elements 23 and 24.
void TMemoryTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    ++fillCalls_;
    const TRect bounds = RectOfSize(size_);
    for (const TRect& r : rects) {
        if (r.IsEmpty() || Intersect(r, bounds) != r) {
            throw std::out_of_range("fill outside the target");
        }
        for (int y = r.Top; y < r.Bottom; ++y) {
            const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.Width);
            std::fill(pixels_.begin() +
                          static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(r.Left)),
                      pixels_.begin() +
                          static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(r.Right)),
                      rgb);
        }
    }
}

TColor TMemoryTarget::At(int x, int y) const {
    if (!RectOfSize(size_).Contains({x, y})) {
        throw std::out_of_range("pixel outside the target");
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.Width) +
                   static_cast<std::size_t>(x)];
}

} // namespace forms::memory
