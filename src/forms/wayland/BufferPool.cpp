/*
 * Lends out buffers by exact size, making one when no idle buffer fits.
 */
#include "forms/wayland/BufferPool.h"

#include <algorithm>

namespace forms::wayland {

TShmBuffer& TBufferPool::Acquire(TSize size) {
    for (const auto& buffer : buffers_) {
        if (!buffer->Busy() && buffer->Size() == size) {
            return *buffer;
        }
    }
    // No idle buffer has this size here, so only misfits go.
    std::erase_if(buffers_, [](const auto& buffer) { return !buffer->Busy(); });
    return *buffers_.emplace_back(std::make_unique<TShmBuffer>(shm_, size, format_));
}

} // namespace forms::wayland
