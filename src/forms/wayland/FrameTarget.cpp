#include "forms/wayland/FrameTarget.h"

#include "forms/wayland/Pixels.h"

namespace forms::wayland {

void TFrameTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    if (drawn_ == nullptr) {
        drawn_ = &pool_.Acquire(size_);
        FillPixels(drawn_->Pixels(), size_.Width, RectOfSize(size_), XrgbOf(background_));
    }
    const std::uint32_t value = XrgbOf(rgb);
    for (const TRect& rect : rects) {
        FillPixels(drawn_->Pixels(), size_.Width, Intersect(rect, RectOfSize(size_)), value);
    }
}

} // namespace forms::wayland
