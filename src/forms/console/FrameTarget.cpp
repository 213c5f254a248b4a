/*
 * Paints solid rectangles straight into frame memory; the constructor's background fill and
 * FillRects both go through FillFrame, which does the clipping.
 */
#include "forms/console/FrameTarget.h"

#include <algorithm>

namespace forms::console {

void FillFrame(const TConsoleFrame& frame, const TRect& rect, std::uint32_t value) {
    const TRect clipped = Intersect(rect, {0, 0, frame.Width, frame.Height});
    if (clipped.IsEmpty()) {
        return;
    }
    // Stride is in bytes while Pixels steps in 32-bit words: a stride of 5504 is 1376 words, even
    // if only 1366 are visible.
    const std::ptrdiff_t words = frame.Stride / 4;
    for (int y = clipped.Top; y < clipped.Bottom; ++y) {
        std::uint32_t* row = frame.Pixels + (y * words) + clipped.Left; // NOLINT(*-arithmetic)
        std::fill_n(row, clipped.Width(), value);
    }
}

TFrameTarget::TFrameTarget(const TConsoleFrame& frame, TColor background) : frame_(frame) {
    FillFrame(frame_, {0, 0, frame_.Width, frame_.Height}, XrgbOf(background));
}

void TFrameTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    const std::uint32_t value = XrgbOf(rgb);
    for (const TRect& rect : rects) {
        FillFrame(frame_, rect, value);
    }
}

} // namespace forms::console
