/*
 * Builds what the monitor should show for one pattern and compares a captured image with it. A
 * grid screen has two kinds of row, one that is all line and one crossed by the vertical lines, so
 * the constructor prepares both and marks which y takes which. Without a grid both are plain
 * background and no y is marked.
 */
#include "ExpectedScreen.h"

#include "TestPatterns.h"

#include <algorithm>
#include <cstring>

namespace e2e {

// Lines at every eighth, then one on the last pixel unless the steps already end there. An extent
// of 1080 gives 0, 135 and so on to 945, then 1079. Below 8 the step is 0, which would loop
// forever, so only the last pixel gets a line.
std::vector<int> GridLines(int extent) {
    std::vector<int> lines;
    const int step = extent / 8;
    for (int at = 0; at < extent && step > 0; at += step) {
        lines.push_back(at);
    }
    if (lines.empty() || lines.back() != extent - 1) {
        lines.push_back(extent - 1);
    }
    return lines;
}

ExpectedScreen::ExpectedScreen(int pattern, int width, int height,
                               const xharness::PixelFormat& format)
    : pattern_(pattern), width_(width), height_(height), format_(format),
      background_(format.FromRgb(PatternRgb.at(static_cast<std::size_t>(pattern)))),
      plainRow_(static_cast<std::size_t>(width), background_),
      lineRow_(static_cast<std::size_t>(width), background_),
      onLine_(static_cast<std::size_t>(height), false) {
    if (!HasGrid(pattern)) {
        return;
    }
    const std::uint32_t grid = format.FromRgb(GridRgb(pattern));
    std::fill(lineRow_.begin(), lineRow_.end(), grid);
    for (const int x : GridLines(width)) {
        plainRow_[static_cast<std::size_t>(x)] = grid;
    }
    for (const int y : GridLines(height)) {
        onLine_[static_cast<std::size_t>(y)] = true;
    }
}

std::uint32_t ExpectedScreen::At(int x, int y) const {
    const auto& row = onLine_[static_cast<std::size_t>(y)] ? lineRow_ : plainRow_;
    return row[static_cast<std::size_t>(x)];
}

std::optional<std::string> ExpectedScreen::Mismatch(const xharness::Image& image) const {
    // Has to come first: the memcmp below reads width_ pixels from each of height_ rows of the
    // image.
    if (image.Width() != width_ || image.Height() != height_) {
        return "image is " + image.Area.Describe() + ", expected " + std::to_string(width_) + "x" +
               std::to_string(height_);
    }
    const auto rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
    long long wrong = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < height_; ++y) {
        const auto& row = onLine_[static_cast<std::size_t>(y)] ? lineRow_ : plainRow_;
        // Compares a whole row at once, so that only rows that differ are searched pixel by pixel.
        if (std::memcmp(image.Row(y).data(), row.data(), rowBytes) == 0) {
            continue;
        }
        for (int x = 0; x < width_; ++x) {
            if (image.At(x, y) != row[static_cast<std::size_t>(x)]) {
                if (wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (wrong == 0) {
        return std::nullopt;
    }
    return "pattern " + std::to_string(pattern_) + ": " + std::to_string(wrong) +
           " wrong pixels; first at (" + std::to_string(firstX) + ", " + std::to_string(firstY) +
           ") of the monitor: " + format_.Describe(image.At(firstX, firstY)) + ", expected " +
           format_.Describe(At(firstX, firstY));
}

} // namespace e2e
