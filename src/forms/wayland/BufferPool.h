#pragma once

#include "forms/Rect.h"
#include "forms/wayland/ShmBuffer.h"

#include <memory>
#include <vector>

namespace forms::wayland {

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

} // namespace forms::wayland
