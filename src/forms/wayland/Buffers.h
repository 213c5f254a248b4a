#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"
#include "single-pixel-buffer-v1-client-protocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include <wayland-client.h>

namespace forms::wayland {

// WL_SHM_FORMAT_XRGB8888 as a native 32-bit word, from a plain 0x00BBGGRR colour. The unused
// top byte is all ones, as if opaque: weston's pixman renderer copies XRGB words as they are
// into a picture it reads back as ARGB (screenshots, screen sharing), where a zero there is
// fully transparent and shows as black.
[[nodiscard]] constexpr std::uint32_t XrgbOf(TColor rgb) {
    constexpr std::uint32_t Opaque = 0xFF000000U;
    return Opaque | (static_cast<std::uint32_t>(RedOf(rgb)) << 16U) |
           (static_cast<std::uint32_t>(GreenOf(rgb)) << 8U) | BlueOf(rgb);
}

// A channel of a one-pixel buffer (wp_single_pixel_buffer_v1) spans the whole 32 bits:
// 255 is 0xFFFFFFFF, so the byte repeated four times is exact.
[[nodiscard]] constexpr std::uint32_t SinglePixelChannel(std::uint8_t value) {
    constexpr std::uint32_t ByteRepeated = 0x01010101U;
    return value * ByteRepeated;
}

// Fills rect (inside a width-pixel-wide image held row by row) with one pixel value.
void FillPixels(std::span<std::uint32_t> pixels, int width, const TRect& rect, std::uint32_t value);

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

// Small buffers of one use (a stretched colour, a strip of lines), reused once the compositor
// has released them, so a steady screen holds one or two.
class TBufferPool {
  public:
    explicit TBufferPool(wl_shm* shm, TPixelFormat format = TPixelFormat::Opaque)
        : shm_(shm), format_(format) {}

    // An idle buffer of this size; idle buffers of another size are dropped on the way.
    [[nodiscard]] TShmBuffer& Acquire(TSize size);

  private:
    wl_shm* shm_;
    TPixelFormat format_;
    std::vector<std::unique_ptr<TShmBuffer>> buffers_;
};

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
