#pragma once

#include "forms/Rect.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct wl_buffer;
struct wl_shm;

namespace forms::wayland {

// How the compositor reads a buffer's words: XRGB8888, or ARGB8888 (premultiplied) for one
// that is clear in places.
enum class TPixelFormat { Opaque, WithAlpha };

// One buffer in shared memory, as the compositor reads it. Busy from the commit that shows it
// until the compositor releases it; only an idle buffer may be drawn on.
class TShmBuffer {
  public:
    TShmBuffer(wl_shm* shm, TSize size, TPixelFormat format = TPixelFormat::Opaque);
    TShmBuffer(const TShmBuffer&) = delete;
    TShmBuffer& operator=(const TShmBuffer&) = delete;
    ~TShmBuffer();

    [[nodiscard]] TSize Size() const { return size_; }
    [[nodiscard]] std::span<std::uint32_t> Pixels() { return {pixels_, pixelCount_}; }
    [[nodiscard]] wl_buffer* Buffer() const { return buffer_; }
    [[nodiscard]] bool Busy() const { return busy_; }
    void MarkBusy() { busy_ = true; }

  private:
    static void OnRelease(void* data, wl_buffer* buffer);

    TSize size_;
    std::size_t pixelCount_ = 0;
    std::uint32_t* pixels_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    bool busy_ = false;
};

} // namespace forms::wayland
