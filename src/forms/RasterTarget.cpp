/*
 * Turns lines across the whole target into one-pixel-thick rectangles and passes them to FillRects
 * in one call.
 */
#include "forms/RasterTarget.h"

#include <vector>

namespace forms {

void TRasterTarget::FillLines(TColor rgb, std::span<const TLine> lines) {
    const TSize size = Size();
    std::vector<TRect> rects;
    rects.reserve(lines.size());
    for (const TLine& line : lines) {
        rects.push_back(RectOfLine(line, size));
    }
    FillRects(rgb, rects);
}

} // namespace forms
