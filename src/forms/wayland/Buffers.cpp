/*
 * Makes the buffers a window's frames are shown from and fills rectangles in them. A shared-memory
 * buffer is one memfd, mapped here for drawing and passed to the compositor through a pool; a
 * one-pixel buffer leaves the colour with the compositor. Both register a listener that clears
 * busy_ on release, which arrives only while Wayland events are dispatched. Nothing here sets that
 * flag: whoever commits a buffer must call MarkBusy, or Acquire may hand it out again while it is
 * being shown.
 */
#include "forms/wayland/Buffers.h"

#include "forms/Exception.h"
#include "forms/wayland/Handles.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace forms::wayland {

namespace {

constexpr int BytesPerPixel = 4;

[[noreturn]] void Fail(const char* what) {
    throw EWindowSystemError(std::string("cannot make a Wayland buffer (") + what +
                             "): " + std::strerror(errno));
}

} // namespace

// A side below 1 is raised to 1, since an empty mapping or pool is refused; Size() reports the
// raised size, so 0 x 5 becomes 1 x 5.
TShmBuffer::TShmBuffer(wl_shm* shm, TSize size, TPixelFormat format)
    : size_{std::max(size.Width, 1), std::max(size.Height, 1)} {
    pixelCount_ = static_cast<std::size_t>(size_.Width) * static_cast<std::size_t>(size_.Height);
    const std::size_t bytes = pixelCount_ * BytesPerPixel;
    const TUniqueFd fd(memfd_create("veskora-frame", MFD_CLOEXEC));
    if (!fd.Valid()) {
        Fail("memfd_create");
    }
    // A new memfd has no length, and touching mapped pages past its end would raise SIGBUS.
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
    // Static because libwayland keeps the pointer, not a copy; it also keeps this, so the object
    // must stay at one address.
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

// Busy buffers survive the clean-up because the compositor may still read them. With an idle 3 x 3
// and a busy 4 x 4, asking for 4 x 4 drops the first and adds a second 4 x 4. The reference holds
// until a later call drops that buffer.
TShmBuffer& TBufferPool::Acquire(TSize size) {
    for (const auto& buffer : buffers_) {
        if (!buffer->Busy() && buffer->Size() == size) {
            return *buffer;
        }
    }
    std::erase_if(buffers_, [](const auto& buffer) { return !buffer->Busy(); });
    return *buffers_.emplace_back(std::make_unique<TShmBuffer>(shm_, size, format_));
}

TSinglePixelBuffer::TSinglePixelBuffer(wp_single_pixel_buffer_manager_v1* manager, TColor rgb)
    : buffer_(wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(
          manager, SinglePixelChannel(RedOf(rgb)), SinglePixelChannel(GreenOf(rgb)),
          SinglePixelChannel(BlueOf(rgb)), SinglePixelChannel(0xFF))) {
    static const wl_buffer_listener listener{.release = &TSinglePixelBuffer::OnRelease};
    wl_buffer_add_listener(buffer_, &listener, this);
}

TSinglePixelBuffer::~TSinglePixelBuffer() {
    wl_buffer_destroy(buffer_);
}

void TSinglePixelBuffer::OnRelease(void* data, wl_buffer* /*buffer*/) {
    static_cast<TSinglePixelBuffer*>(data)->busy_ = false;
}

namespace {

// Past this a run is bigger than the caches: stores that go straight to memory write it
// without reading it in first, about twice as fast for a frame of a large screen.
constexpr std::size_t StreamFrom = std::size_t{1} << 18U;

void FillRun(std::uint32_t* run, std::size_t count, std::uint32_t value) {
#if defined(__SSE2__)
    if (count >= StreamFrom) {
        constexpr std::size_t PerStore = sizeof(__m128i) / sizeof(std::uint32_t);
        constexpr std::uintptr_t Align = sizeof(__m128i) - 1;
        std::size_t done = 0;
        // Streaming stores need a 16-byte boundary: a run starting 4 bytes past one writes three
        // single pixels first.
        for (; (reinterpret_cast<std::uintptr_t>(run + done) & Align) != 0; ++done) {
            run[done] = value;
        }
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
        for (; done + PerStore <= count; done += PerStore) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(run + done), four);
        }
        // Streaming stores are weakly ordered; the fence puts them before any later store. Up to
        // three pixels then remain.
        _mm_sfence();
        std::fill(run + done, run + count, value);
        return;
    }
#endif
    std::fill_n(run, count, value);
}

} // namespace

// The caller keeps rect inside the image: nothing is clipped, and subspan checks no bounds.
void FillPixels(std::span<std::uint32_t> pixels, int width, const TRect& rect,
                std::uint32_t value) {
    if (rect.IsEmpty()) {
        return;
    }
    const auto columns = static_cast<std::size_t>(rect.Width());
    const auto stride = static_cast<std::size_t>(width);
    const auto start = [&](int y) {
        return static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(rect.Left);
    };
    // Joining rows also lets a fill reach StreamFrom (262,144 pixels): a 1920-pixel row alone
    // never does, 1080 of them together do.
    if (columns == stride) {
        // Whole rows are one run.
        const std::size_t count = columns * static_cast<std::size_t>(rect.Height());
        FillRun(pixels.subspan(start(rect.Top), count).data(), count, value);
        return;
    }
    // At width 100, a rect from (10, 2) to (30, 5) gives runs of 20 pixels at 210, 310 and 410.
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        FillRun(pixels.subspan(start(y), columns).data(), columns, value);
    }
}

} // namespace forms::wayland
