#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <span>

namespace forms {

// Where a canvas's pixels end up. Its one job: fill rectangles with one plain RGB colour.
// The canvas only ever hands it non-empty rectangles inside Size().
class TRasterTarget {
public:
    TRasterTarget() = default;
    TRasterTarget(const TRasterTarget&) = delete;
    TRasterTarget& operator=(const TRasterTarget&) = delete;
    virtual ~TRasterTarget() = default;

    [[nodiscard]] virtual TSize Size() const = 0;
    virtual void FillRects(TColor rgb, std::span<const TRect> rects) = 0;
};

} // namespace forms
