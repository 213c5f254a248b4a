#include "forms/x11/X11RasterTarget.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace forms::x11 {

namespace {

[[nodiscard]] std::int16_t Coordinate(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

[[nodiscard]] std::uint16_t Extent(int v) {
    return static_cast<std::uint16_t>(
        std::clamp<int>(v, 0, std::numeric_limits<std::uint16_t>::max()));
}

} // namespace

void TX11RasterTarget::Bind(xcb_window_t window, xcb_gcontext_t gc, TSize size) {
    window_ = window;
    gc_ = gc;
    size_ = size;
}

void TX11RasterTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    if (rects.empty()) {
        return;
    }
    rectangles_.clear();
    for (const auto& r : rects) {
        rectangles_.push_back(
            {Coordinate(r.Left), Coordinate(r.Top), Extent(r.Width()), Extent(r.Height())});
    }
    const std::uint32_t pixel = format_.PixelOf(rgb);
    xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &pixel);
    xcb_poly_fill_rectangle(connection_, window_, gc_,
                            static_cast<std::uint32_t>(rectangles_.size()), rectangles_.data());
}

} // namespace forms::x11
