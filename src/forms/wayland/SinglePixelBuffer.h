#pragma once

#include "forms/Color.h"
#include "single-pixel-buffer-v1-client-protocol.h"

#include <wayland-client.h>

namespace forms::wayland {

// One of the compositor's own one-pixel buffers (wp_single_pixel_buffer_v1): the colour
// alone, no memory of ours, nothing for the compositor to sample or upload. Busy from the
// commit that shows it until the compositor releases it.
class TSinglePixelBuffer {
  public:
    TSinglePixelBuffer(wp_single_pixel_buffer_manager_v1* manager, TColor rgb);
    TSinglePixelBuffer(const TSinglePixelBuffer&) = delete;
    TSinglePixelBuffer& operator=(const TSinglePixelBuffer&) = delete;
    ~TSinglePixelBuffer();

    [[nodiscard]] wl_buffer* Buffer() const { return buffer_; }
    [[nodiscard]] bool Busy() const { return busy_; }
    void MarkBusy() { busy_ = true; }

  private:
    static void OnRelease(void* data, wl_buffer* buffer);

    wl_buffer* buffer_;
    bool busy_ = false;
};

} // namespace forms::wayland
