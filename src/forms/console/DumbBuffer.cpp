/*
 * Makes a buffer in steps that build on each other: the memory, an optional framebuffer over it,
 * then the mapping the CPU draws through. Release undoes them in reverse, for the destructor and
 * for a constructor that fails halfway.
 */
#include "forms/console/DumbBuffer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

namespace forms::console {

namespace {

// Reads errno, so it must be called right after the failed call, before anything else can change
// it.
[[nodiscard]] std::runtime_error Failed(const char* what) {
    return std::runtime_error(std::string("the display cannot ") + what + ": " +
                              std::strerror(errno));
}

} // namespace

TDumbBuffer::TDumbBuffer(int fd, TSize size, int depth) : fd_(fd), size_(size) {
    drm_mode_create_dumb create{};
    create.width = static_cast<std::uint32_t>(size.Width);
    create.height = static_cast<std::uint32_t>(size.Height);
    create.bpp = 32;
    if (drmIoctl(fd, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) {
        throw Failed("make a frame buffer");
    }
    handle_ = create.handle;
    // The driver chooses the row length and may pad it: 1366 pixels take 5464 bytes, but a row may
    // be 5504. Rows must be stepped by this, not by the width.
    pitch_ = create.pitch;
    bytes_ = create.size;
    try {
        if (depth != 0 &&
            drmModeAddFB(fd, create.width, create.height, static_cast<std::uint8_t>(depth), 32,
                         pitch_, handle_, &framebuffer_) != 0) {
            throw Failed("use a frame buffer");
        }
        // This call maps nothing yet; it returns the offset that mmap needs on the same
        // descriptor.
        drm_mode_map_dumb map{};
        map.handle = handle_;
        if (drmIoctl(fd, DRM_IOCTL_MODE_MAP_DUMB, &map) != 0) {
            throw Failed("map a frame buffer");
        }
        void* pixels = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                            static_cast<off_t>(map.offset));
        if (pixels == MAP_FAILED) {
            throw Failed("map a frame buffer");
        }
        pixels_ = static_cast<std::uint32_t*>(pixels);
    } catch (...) {
        Release();
        throw;
    }
}

TDumbBuffer::~TDumbBuffer() {
    Release();
}

// Each part is tested and then cleared, so a half-made buffer is fine and a second call does
// nothing.
void TDumbBuffer::Release() {
    if (pixels_ != nullptr) {
        munmap(pixels_, bytes_);
        pixels_ = nullptr;
    }
    if (framebuffer_ != 0) {
        drmModeRmFB(fd_, framebuffer_);
        framebuffer_ = 0;
    }
    if (handle_ != 0) {
        drm_mode_destroy_dumb destroy{};
        destroy.handle = handle_;
        drmIoctl(fd_, DRM_IOCTL_MODE_DESTROY_DUMB, &destroy);
        handle_ = 0;
    }
}

} // namespace forms::console
