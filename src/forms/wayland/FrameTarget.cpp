/*
 * Records each rectangle with its colour, in the order painted.
 */
#include "forms/wayland/FrameTarget.h"

namespace forms::wayland {

void TFrameTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    for (const TRect& rect : rects) {
        picture_.Fills.push_back({rgb, rect});
    }
}

} // namespace forms::wayland
