#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <span>

namespace forms {

// Where a canvas's pixels end up. Its one job: fill rectangles with one plain RGB colour.
// The canvas only ever hands it non-empty rectangles inside Size().
class TRasterTarget {
  public:
    virtual ~TRasterTarget() = default;

    [[nodiscard]] virtual TSize Size() const = 0;
    virtual void FillRects(TColor rgb, std::span<const TRect> rects) = 0;

  protected:
    TRasterTarget() = default;
    TRasterTarget(const TRasterTarget&) = default;
    TRasterTarget(TRasterTarget&&) = default;
    TRasterTarget& operator=(const TRasterTarget&) = default;
    TRasterTarget& operator=(TRasterTarget&&) = default;
};

// The target of a paint for a window the system does not hold: no size, so nothing is drawn.
class TNoRasterTarget final : public TRasterTarget {
  public:
    [[nodiscard]] TSize Size() const override { return {}; }
    void FillRects(TColor /*rgb*/, std::span<const TRect> /*rects*/) override {}
};

} // namespace forms
