#include "forms/wayland/ShmBuffer.h"

#include "forms/Exception.h"
#include "forms/wayland/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace forms::wayland {

namespace {

constexpr int BytesPerPixel = 4;

[[noreturn]] void Fail(const char* what) {
    throw EWindowSystemError(std::string("cannot make a Wayland buffer (") + what +
                             "): " + std::strerror(errno));
}

} // namespace

TShmBuffer::TShmBuffer(wl_shm* shm, TSize size, TPixelFormat format)
    : size_{std::max(size.Width, 1), std::max(size.Height, 1)} {
    pixelCount_ = static_cast<std::size_t>(size_.Width) * static_cast<std::size_t>(size_.Height);
    const std::size_t bytes = pixelCount_ * BytesPerPixel;
    const TUniqueFd fd(memfd_create("veskora-frame", MFD_CLOEXEC));
    if (!fd.Valid()) {
        Fail("memfd_create");
    }
    if (ftruncate(fd.Get(), static_cast<off_t>(bytes)) != 0) {
        Fail("ftruncate");
    }
    // Its pages made at once rather than one fault each as the first fill reaches them.
    void* memory =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd.Get(), 0);
    if (memory == MAP_FAILED) {
        Fail("mmap");
    }
    pixels_ = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd.Get(), static_cast<std::int32_t>(bytes));
    buffer_ = wl_shm_pool_create_buffer(
        pool, 0, size_.Width, size_.Height, size_.Width * BytesPerPixel,
        format == TPixelFormat::WithAlpha ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive; the pool object itself is no longer needed.
    wl_shm_pool_destroy(pool);
    static const wl_buffer_listener listener{.release = &TShmBuffer::OnRelease};
    wl_buffer_add_listener(buffer_, &listener, this);
}

TShmBuffer::~TShmBuffer() {
    // Its owner lets it go once the compositor has released it, or with the window.
    wl_buffer_destroy(buffer_);
    munmap(pixels_, pixelCount_ * BytesPerPixel);
}

void TShmBuffer::OnRelease(void* data, wl_buffer* /*buffer*/) {
    static_cast<TShmBuffer*>(data)->busy_ = false;
}

} // namespace forms::wayland
