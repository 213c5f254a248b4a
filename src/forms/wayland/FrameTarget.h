#pragma once

#include "forms/RasterTarget.h"
#include "forms/wayland/LinePicture.h"
#include "forms/wayland/Picture.h"

#include <optional>

namespace forms::wayland {

// The canvas's target for one paint. It writes no pixel: it notes the fills, so that the
// window can show a frame that holds the same picture already, or draw it once at the end;
// and while the paint hands over nothing but whole lines of one colour (the grid), it keeps
// them as the lines they are, for the two strips.
class TFrameTarget : public TRasterTarget {
  public:
    TFrameTarget(TSize size, TColor background) : picture_{size, background, {}} {}

    [[nodiscard]] TSize Size() const override { return picture_.Size; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;
    void FillLines(TColor rgb, std::span<const TLine> lines) override;

    [[nodiscard]] const TPicture& Picture() const { return picture_; }
    [[nodiscard]] bool DrewSomething() const { return !picture_.Fills.empty(); }
    // The paint as lines over the background; nothing when it drew anything else.
    [[nodiscard]] const TLinePicture* Lines() const {
        return onlyLines_ && lines_ ? &*lines_ : nullptr;
    }

  private:
    TPicture picture_;
    std::optional<TLinePicture> lines_;
    bool onlyLines_ = true;
};

} // namespace forms::wayland
