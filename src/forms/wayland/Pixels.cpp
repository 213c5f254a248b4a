#include "forms/wayland/Pixels.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace forms::wayland {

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
        for (; (reinterpret_cast<std::uintptr_t>(run + done) & Align) != 0; ++done) {
            run[done] = value;
        }
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
        for (; done + PerStore <= count; done += PerStore) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(run + done), four);
        }
        _mm_sfence();
        std::fill(run + done, run + count, value);
        return;
    }
#endif
    std::fill_n(run, count, value);
}

} // namespace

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
    if (columns == stride) {
        // Whole rows are one run.
        const std::size_t count = columns * static_cast<std::size_t>(rect.Height());
        FillRun(pixels.subspan(start(rect.Top), count).data(), count, value);
        return;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        FillRun(pixels.subspan(start(y), columns).data(), columns, value);
    }
}

} // namespace forms::wayland
