#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <cstdint>
#include <span>

namespace forms {

// A line one pixel thick across the whole of a target: a column its full height, or a row its
// full width.
struct TLine {
    enum class TAxis : std::uint8_t { Column, Row };
    TAxis Axis = TAxis::Column;
    int At = 0; // the column's x, the row's y
    friend bool operator==(const TLine&, const TLine&) = default;
};

[[nodiscard]] constexpr TRect RectOfLine(const TLine& line, TSize size) {
    return line.Axis == TLine::TAxis::Column ? TRect{line.At, 0, line.At + 1, size.Height}
                                             : TRect{0, line.At, size.Width, line.At + 1};
}

// Where a canvas's pixels end up. Its one job: fill rectangles with one plain RGB colour.
// The canvas only ever hands it non-empty rectangles inside Size().
class TRasterTarget {
  public:
    virtual ~TRasterTarget() = default;

    [[nodiscard]] virtual TSize Size() const = 0;
    virtual void FillRects(TColor rgb, std::span<const TRect> rects) = 0;
    // What the canvas drew as whole lines across the target and nothing else (the grid), handed
    // over as lines, so that a target that shows lines cheaper than a frame of pixels needs not
    // find them again among rectangles. Any other target fills their rectangles.
    virtual void FillLines(TColor rgb, std::span<const TLine> lines);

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
