#pragma once

#include "forms/RasterTarget.h"
#include "forms/wayland/Picture.h"

namespace forms::wayland {

// The canvas's target for one paint. It writes no pixel: it notes the fills, so that the
// window can show a frame that holds the same picture already, or draw it once at the end.
class TFrameTarget : public TRasterTarget {
  public:
    TFrameTarget(TSize size, TColor background) : picture_{size, background, {}} {}

    [[nodiscard]] TSize Size() const override { return picture_.Size; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;

    [[nodiscard]] const TPicture& Picture() const { return picture_; }
    [[nodiscard]] bool DrewSomething() const { return !picture_.Fills.empty(); }

  private:
    TPicture picture_;
};

} // namespace forms::wayland
