/*
 * Compares a captured image with the picture a screen number stands for. Mismatch derives the
 * wanted value of each pixel from the screen's background and, on gridded screens, from the
 * positions GridLines gives for both sides. It returns nothing on a full match, else the count of
 * wrong pixels and the first of them.
 */
#include "Expected.h"

#include <algorithm>
#include <sstream>

namespace wine {

std::vector<int> GridLines(int extent) {
    std::vector<int> lines;
    // Whole division: 900 gives step 112 and lines at 0, 112 ... 896; below 8 the step is 0 and
    // the loop must not run.
    const int step = extent / 8;
    for (int at = 0; step > 0 && at < extent; at += step) {
        lines.push_back(at);
    }
    // 900 still needs 899; an extent of 9 already ends on 8, which must not be added twice.
    if (lines.empty() || lines.back() != extent - 1) {
        lines.push_back(extent - 1);
    }
    return lines;
}

std::optional<std::string> Mismatch(const xharness::Image& image, int screen) {
    const auto& format = image.Format;
    // at() throws for a screen outside 0 to 14.
    const auto background = format.FromRgb(ScreenRgb.at(static_cast<std::size_t>(screen)));
    const auto grid =
        format.FromRgb(screen == 13 ? xharness::Rgb{255, 255, 255} : xharness::Rgb{0, 0, 0});
    std::vector<bool> column(static_cast<std::size_t>(image.Width()), false);
    std::vector<bool> row(static_cast<std::size_t>(image.Height()), false);
    if (HasGrid(screen)) {
        for (const int x : GridLines(image.Width())) {
            column[static_cast<std::size_t>(x)] = true;
        }
        for (const int y : GridLines(image.Height())) {
            row[static_cast<std::size_t>(y)] = true;
        }
    }
    long long wrong = 0;
    std::string first;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const bool line =
                row[static_cast<std::size_t>(y)] || column[static_cast<std::size_t>(x)];
            const auto want = line ? grid : background;
            const auto seen = image.At(x, y);
            // wrong counts up only on a differing pixel, and the text is built only for the first.
            if (seen != want && wrong++ == 0) {
                // Through a stream: GCC 12 warns falsely (restrict) on the string additions.
                std::ostringstream text;
                text << "(" << x << ", " << y << ") is " << format.Describe(seen) << ", expected "
                     << format.Describe(want);
                first = text.str();
            }
        }
    }
    if (wrong == 0) {
        return std::nullopt;
    }
    return "screen " + std::to_string(screen) + " at " + image.Area.Describe() + ": " +
           std::to_string(wrong) + " wrong pixels, first " + first;
}

} // namespace wine
