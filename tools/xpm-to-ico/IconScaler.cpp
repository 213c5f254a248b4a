#include "IconScaler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace tools {

namespace {

// Positions in a grid fine enough for both sizes: source pixel s spans [s * to, (s + 1) * to)
// and new pixel d spans [d * from, (d + 1) * from), so every overlap is a whole number.
std::int64_t Overlap(std::int64_t source, std::int64_t to, std::int64_t target, std::int64_t from) {
    const std::int64_t low = std::max(source * to, target * from);
    const std::int64_t high = std::min((source + 1) * to, (target + 1) * from);
    return std::max<std::int64_t>(0, high - low);
}

std::uint32_t Channel(std::uint32_t pixel, unsigned shift) {
    return (pixel >> shift) & 0xFFU;
}

std::uint32_t Rounded(std::int64_t sum, std::int64_t weight) {
    return static_cast<std::uint32_t>((sum + weight / 2) / weight);
}

// Sums alpha and alpha-weighted red, green and blue over the source area of new pixel (x, y).
struct TSums {
    std::int64_t Alpha = 0;
    std::array<std::int64_t, 3> Colour{}; // red, green, blue, each times alpha
};

TSums AreaSums(const forms::TIcon& icon, int x, int y, int width, int height) {
    TSums sums;
    const int firstColumn = static_cast<int>(std::int64_t{x} * icon.Width / width);
    const int firstRow = static_cast<int>(std::int64_t{y} * icon.Height / height);
    for (int row = firstRow; row < icon.Height; ++row) {
        const std::int64_t down = Overlap(row, height, y, icon.Height);
        if (down == 0) {
            break;
        }
        for (int column = firstColumn; column < icon.Width; ++column) {
            const std::int64_t across = Overlap(column, width, x, icon.Width);
            if (across == 0) {
                break;
            }
            const std::uint32_t pixel =
                icon.Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(icon.Width) +
                            static_cast<std::size_t>(column)];
            const std::int64_t alpha = std::int64_t{Channel(pixel, 24)} * across * down;
            sums.Alpha += alpha;
            sums.Colour[0] += alpha * Channel(pixel, 16);
            sums.Colour[1] += alpha * Channel(pixel, 8);
            sums.Colour[2] += alpha * Channel(pixel, 0);
        }
    }
    return sums;
}

} // namespace

forms::TIcon ScaleIcon(const forms::TIcon& icon, int width, int height) {
    if (icon.IsEmpty() || icon.Pixels.size() != static_cast<std::size_t>(icon.Width) *
                                                    static_cast<std::size_t>(icon.Height)) {
        throw std::invalid_argument("the icon has no pixels or the wrong number of them");
    }
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("an icon is scaled to at least one pixel each way");
    }
    forms::TIcon scaled{width, height, {}};
    scaled.Pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Every new pixel covers icon.Width * icon.Height units of area.
    const std::int64_t area = std::int64_t{icon.Width} * icon.Height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TSums sums = AreaSums(icon, x, y, width, height);
            std::uint32_t pixel = Rounded(sums.Alpha, area) << 24U;
            if (sums.Alpha > 0 && pixel != 0) {
                pixel |= Rounded(sums.Colour[0], sums.Alpha) << 16U |
                         Rounded(sums.Colour[1], sums.Alpha) << 8U |
                         Rounded(sums.Colour[2], sums.Alpha);
            }
            scaled.Pixels.push_back(pixel);
        }
    }
    return scaled;
}

} // namespace tools
