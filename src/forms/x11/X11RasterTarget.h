#pragma once

#include "forms/RasterTarget.h"
#include "forms/xcb/PixelFormat.h"

#include <vector>
#include <xcb/xcb.h>

namespace forms::x11 {

// Fills go straight to the server: one PolyFillRectangle in the colour's pixel per call.
class TX11RasterTarget : public TRasterTarget {
  public:
    TX11RasterTarget(xcb_connection_t* connection, const xcb::TPixelFormat& format)
        : connection_(connection), format_(format) {}

    void Bind(xcb_window_t window, xcb_gcontext_t gc, TSize size);

    [[nodiscard]] TSize Size() const override { return size_; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;

  private:
    xcb_connection_t* connection_;
    const xcb::TPixelFormat& format_;
    xcb_window_t window_ = XCB_NONE;
    xcb_gcontext_t gc_ = XCB_NONE;
    TSize size_;
    std::vector<xcb_rectangle_t> rectangles_;
};

} // namespace forms::x11
