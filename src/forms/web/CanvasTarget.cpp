/*
 * Flattens a batch of rectangles into one integer array, so that all of them cross to the page in
 * one call.
 */
#include "forms/web/CanvasTarget.h"

#include "forms/web/Page.h"

#include <vector>

namespace forms::web {

void TCanvasTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    std::vector<int> quads;
    quads.reserve(rects.size() * 4);
    for (const TRect& r : rects) {
        quads.insert(quads.end(), {r.Left, r.Top, r.Width(), r.Height()});
    }
    // The count is in rectangles: 2 of them mean 8 integers.
    veskora_page_fill(rgb, quads.data(), static_cast<int>(rects.size()));
}

} // namespace forms::web
