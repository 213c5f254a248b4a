#pragma once

#include "forms/Color.h"
#include "forms/RasterTarget.h"
#include "forms/console/ConsoleModule.h"

#include <cstdint>

namespace forms::console {

// XRGB8888 as a native word, from a plain 0x00BBGGRR colour.
[[nodiscard]] constexpr std::uint32_t XrgbOf(TColor rgb) {
    return (static_cast<std::uint32_t>(RedOf(rgb)) << 16U) |
           (static_cast<std::uint32_t>(GreenOf(rgb)) << 8U) | BlueOf(rgb);
}

// Fills rect, clipped to the frame, with one pixel value.
void FillFrame(const TConsoleFrame& frame, const TRect& rect, std::uint32_t value);

// The canvas's target for one paint: the whole frame, started in the background colour, as the
// erase left it. The frame is the display's own memory, written once a pixel and never read.
class TFrameTarget final : public TRasterTarget {
  public:
    TFrameTarget(const TConsoleFrame& frame, TColor background);

    [[nodiscard]] TSize Size() const override { return {frame_.Width, frame_.Height}; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;
    [[nodiscard]] const TConsoleFrame& Frame() const { return frame_; }

  private:
    TConsoleFrame frame_;
};

} // namespace forms::console
