#pragma once

#include "forms/RasterTarget.h"

namespace forms::web {

// The page's 2D canvas as a paint's target: a plain fill of sRGB bytes that no colour
// management touches, one rectangle a call.
class TCanvasTarget final : public TRasterTarget {
  public:
    void SetSize(TSize size) { size_ = size; }
    [[nodiscard]] TSize Size() const override { return size_; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;

  private:
    TSize size_;
};

} // namespace forms::web
