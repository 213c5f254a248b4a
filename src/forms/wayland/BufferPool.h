#pragma once

#include "forms/Rect.h"
#include "forms/wayland/ShmBuffer.h"

#include <memory>
#include <vector>

namespace forms::wayland {

// Buffers of one use (the one-pixel colour, or the device-size frame), reused once the
// compositor has released them, so a steady screen holds one or two.
class TBufferPool {
  public:
    explicit TBufferPool(wl_shm* shm) : shm_(shm) {}

    // An idle buffer of this size; idle buffers of another size are dropped on the way.
    [[nodiscard]] TShmBuffer& Acquire(TSize size);
    // Lets every buffer go (they are no longer on screen once something else is committed).
    void Clear() { buffers_.clear(); }

  private:
    wl_shm* shm_;
    std::vector<std::unique_ptr<TShmBuffer>> buffers_;
};

} // namespace forms::wayland
