#include "forms/wayland/Pixels.h"

#include <algorithm>
#include <cstddef>

namespace forms::wayland {

void FillPixels(std::span<std::uint32_t> pixels, int width, const TRect& rect,
                std::uint32_t value) {
    if (rect.IsEmpty()) {
        return;
    }
    const auto columns = static_cast<std::size_t>(rect.Width());
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const auto start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(rect.Left);
        std::fill_n(pixels.subspan(start, columns).begin(), columns, value);
    }
}

} // namespace forms::wayland
