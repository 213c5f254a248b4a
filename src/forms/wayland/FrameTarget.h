#pragma once

#include "forms/RasterTarget.h"
#include "forms/wayland/BufferPool.h"

namespace forms::wayland {

// The canvas's target for one paint. It takes a device-size buffer only when the paint
// draws something, and then starts it in the background colour, as the erase left it.
class TFrameTarget : public TRasterTarget {
  public:
    TFrameTarget(TBufferPool& pool, TSize size, TColor background)
        : pool_(pool), size_(size), background_(background) {}

    [[nodiscard]] TSize Size() const override { return size_; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;

    // The buffer drawn on, or nothing when the paint drew nothing.
    [[nodiscard]] TShmBuffer* Drawn() const { return drawn_; }

  private:
    TBufferPool& pool_;
    TSize size_;
    TColor background_;
    TShmBuffer* drawn_ = nullptr;
};

} // namespace forms::wayland
