/*
 * Wraps a buffer the compositor makes from one colour, and clears the busy mark when its release
 * event arrives.
 */
#include "forms/wayland/SinglePixelBuffer.h"

#include "forms/wayland/Pixels.h"

namespace forms::wayland {

// Alpha is always full, so the pixel is opaque.
TSinglePixelBuffer::TSinglePixelBuffer(wp_single_pixel_buffer_manager_v1* manager, TColor rgb)
    : buffer_(wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(
          manager, SinglePixelChannel(RedOf(rgb)), SinglePixelChannel(GreenOf(rgb)),
          SinglePixelChannel(BlueOf(rgb)), SinglePixelChannel(0xFF))) {
    // Static because libwayland keeps a pointer to the table, not a copy.
    static const wl_buffer_listener listener{.release = &TSinglePixelBuffer::OnRelease};
    wl_buffer_add_listener(buffer_, &listener, this);
}

TSinglePixelBuffer::~TSinglePixelBuffer() {
    wl_buffer_destroy(buffer_);
}

void TSinglePixelBuffer::OnRelease(void* data, wl_buffer* /*buffer*/) {
    static_cast<TSinglePixelBuffer*>(data)->busy_ = false;
}

} // namespace forms::wayland
