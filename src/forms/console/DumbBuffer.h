#pragma once

#include "forms/Rect.h"

#include <cstdint>

namespace forms::console {

// A buffer in memory the display can scan out (a "dumb" buffer: no GPU behind it), mapped for
// the CPU to draw in, and a framebuffer over it when it is to be shown whole.
class TDumbBuffer {
  public:
    // bpp 32 with depth 24 is XRGB8888, depth 32 ARGB8888 (a cursor); depth 0 adds no
    // framebuffer. Throws std::runtime_error when the device cannot make it.
    TDumbBuffer(int fd, TSize size, int depth);
    TDumbBuffer(const TDumbBuffer&) = delete;
    TDumbBuffer& operator=(const TDumbBuffer&) = delete;
    ~TDumbBuffer();

    [[nodiscard]] TSize Size() const { return size_; }
    [[nodiscard]] std::uint32_t* Pixels() const { return pixels_; }
    [[nodiscard]] int Stride() const { return static_cast<int>(pitch_); }
    [[nodiscard]] std::uint32_t Handle() const { return handle_; }
    [[nodiscard]] std::uint32_t Framebuffer() const { return framebuffer_; }

  private:
    void Release();

    int fd_;
    TSize size_;
    std::uint32_t handle_ = 0;
    std::uint32_t pitch_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t* pixels_ = nullptr;
};

} // namespace forms::console
