#pragma once

#include "forms/RasterTarget.h"

namespace bench {

// A target that only counts what reaches it, so that a benchmark of the canvas measures the
// canvas and not a pixel buffer. Whole lines count as the rectangles they are.
class TCountingTarget final : public forms::TRasterTarget {
  public:
    explicit TCountingTarget(forms::TSize size) : size_(size) {}

    [[nodiscard]] forms::TSize Size() const override { return size_; }
    void FillRects(forms::TColor rgb, std::span<const forms::TRect> rects) override;
    void FillLines(forms::TColor rgb, std::span<const forms::TLine> lines) override;

    [[nodiscard]] long Fills() const { return fills_; }
    [[nodiscard]] long Rects() const { return rects_; }

  private:
    forms::TSize size_;
    long fills_ = 0;
    long rects_ = 0;
};

} // namespace bench
