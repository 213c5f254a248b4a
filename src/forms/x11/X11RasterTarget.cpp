/*
 * Turns fills into X requests on the window and graphics context last given to Bind, which
 * therefore comes before FillRects. Nothing is flushed here, so the caller has to do it.
 */
#include "forms/x11/X11RasterTarget.h"

#include "forms/xcb/Coordinates.h"

namespace forms::x11 {

void TX11RasterTarget::Bind(xcb_window_t window, xcb_gcontext_t gc, TSize size) {
    window_ = window;
    gc_ = gc;
    size_ = size;
}

void TX11RasterTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    if (rects.empty()) {
        return;
    }
    // Clearing keeps the vector's capacity, so repeated fills rarely allocate.
    rectangles_.clear();
    for (const auto& r : rects) {
        rectangles_.push_back({xcb::Coordinate(r.Left), xcb::Coordinate(r.Top),
                               xcb::Extent(r.Width()), xcb::Extent(r.Height())});
    }
    const std::uint32_t pixel = format_.PixelOf(rgb);
    xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &pixel);
    xcb_poly_fill_rectangle(connection_, window_, gc_,
                            static_cast<std::uint32_t>(rectangles_.size()), rectangles_.data());
}

} // namespace forms::x11
