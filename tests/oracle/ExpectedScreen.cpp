/*
 * Builds the exact picture a pattern should give and compares pixels with it. The constructor
 * encodes the colours once and reduces the picture to two row templates and a flag per row that
 * picks between them; At, Mismatch and ProgressFrom read the picture through that flag. Mismatch
 * demands equality, while ProgressFrom also accepts pixels left from an earlier screen. Difference
 * compares two given pictures without a pattern. The scans go row by row, so the first wrong pixel
 * is the topmost, then the leftmost.
 */
#include "ExpectedScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace oracle {

PixelCoding ColorWords() {
    return {ColorWord, [](std::uint32_t word) {
                std::array<char, 16> text{};
                // Padding to six digits keeps the leading zeros: red is the word 0x0000FF. Its 14
                // characters and the terminator fit the buffer.
                std::snprintf(text.data(), text.size(), "0x%06X (BGR)", word);
                return std::string(text.data());
            }};
}

// Members are initialised in the order the class declares them, and this list relies on it:
// background_ needs coding_, plainRow_ needs background_, and lineRow_ copies plainRow_. A pattern
// outside 0 to 14 throws from Background; a negative size gives empty rows.
ExpectedScreen::ExpectedScreen(int pattern, int width, int height, PixelCoding coding)
    : pattern_(pattern), width_(width), height_(height), coding_(std::move(coding)),
      background_(coding_.Encode(oracle::Background(pattern))),
      plainRow_(static_cast<std::size_t>(std::max(width, 0)), background_), lineRow_(plainRow_),
      onLine_(static_cast<std::size_t>(std::max(height, 0)), false) {
    // Without a grid both rows stay plain background and no row is flagged, so the lookups need no
    // special case.
    if (!HasGrid(pattern)) {
        return;
    }
    const std::uint32_t grid = coding_.Encode(GridRgb(pattern));
    // A row on a horizontal line has the grid colour from edge to edge; other rows have it only
    // where a vertical line crosses. For width 24 those are columns 0, 3, 6 and so on to 21, then
    // the frame at 23.
    std::fill(lineRow_.begin(), lineRow_.end(), grid);
    for (const int x : GridLines(width)) {
        plainRow_[static_cast<std::size_t>(x)] = grid;
    }
    for (const int y : GridLines(height)) {
        onLine_[static_cast<std::size_t>(y)] = true;
    }
}

// Unchecked: x and y must lie inside the screen.
std::uint32_t ExpectedScreen::At(int x, int y) const {
    const auto& row = onLine_[static_cast<std::size_t>(y)] ? lineRow_ : plainRow_;
    return row[static_cast<std::size_t>(x)];
}

std::optional<std::string> ExpectedScreen::Mismatch(int width, int height,
                                                    std::span<const std::uint32_t> pixels) const {
    const auto count = static_cast<std::size_t>(std::max(width_, 0)) *
                       static_cast<std::size_t>(std::max(height_, 0));
    // Checked before any pixel is read, because the loops below index by the expected size. The
    // count alone would not do: 16x24 and 24x16 both hold 384 pixels.
    if (width != width_ || height != height_ || pixels.size() != count) {
        return "pattern " + std::to_string(pattern_) + ": the picture is " + std::to_string(width) +
               "x" + std::to_string(height) + " (" + std::to_string(pixels.size()) +
               " pixels), expected " + std::to_string(width_) + "x" + std::to_string(height_);
    }
    const auto rowWords = static_cast<std::size_t>(width_);
    long long wrong = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < height_; ++y) {
        const auto seen = pixels.subspan(static_cast<std::size_t>(y) * rowWords, rowWords);
        const auto& row = onLine_[static_cast<std::size_t>(y)] ? lineRow_ : plainRow_;
        // Equal rows are skipped in one comparison, so only rows with a difference are walked
        // pixel by pixel.
        if (std::memcmp(seen.data(), row.data(), rowWords * sizeof(std::uint32_t)) == 0) {
            continue;
        }
        for (int x = 0; x < width_; ++x) {
            // The increment runs only for a differing pixel, and its old value is 0 only once:
            // each wrong pixel is counted, the first alone recorded.
            if (seen[static_cast<std::size_t>(x)] != row[static_cast<std::size_t>(x)] &&
                wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (wrong == 0) {
        return std::nullopt;
    }
    const auto first =
        pixels[static_cast<std::size_t>(firstY) * rowWords + static_cast<std::size_t>(firstX)];
    return "pattern " + std::to_string(pattern_) + " on " + std::to_string(width_) + "x" +
           std::to_string(height_) + ": " + std::to_string(wrong) + " wrong pixels; first at (" +
           std::to_string(firstX) + ", " + std::to_string(firstY) +
           "): " + coding_.Describe(first) + ", expected " + coding_.Describe(At(firstX, firstY));
}

Progress ExpectedScreen::ProgressFrom(int width, int height, std::span<const std::uint32_t> pixels,
                                      std::span<const std::uint32_t> before) const {
    Progress progress;
    if (width != width_ || height != height_ ||
        pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        // The size message stands in for a stray pixel, and FromBefore stays 0.
        progress.Stray = Mismatch(width, height, pixels);
        return progress;
    }
    const bool sameSize = before.size() == pixels.size();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x);
            // Tested before the old screen, so a pixel that is the same in both counts as arrived,
            // not as left over.
            if (pixels[at] == At(x, y)) {
                continue;
            }
            // The size test comes first because it also keeps before[at] in range. The scan ends
            // at the first stray, so FromBefore then covers only the pixels ahead of it.
            if (!sameSize || pixels[at] != before[at]) {
                // Through a stream: GCC 12 warns falsely (restrict) on a chain of additions.
                std::ostringstream stray;
                stray << "(" << x << ", " << y << ") is " << coding_.Describe(pixels[at])
                      << ", neither pattern " << pattern_ << " nor the screen from before";
                progress.Stray = stray.str();
                return progress;
            }
            ++progress.FromBefore;
        }
    }
    return progress;
}

std::optional<std::string> Difference(int width, int height, std::span<const std::uint32_t> seen,
                                      int wantWidth, int wantHeight,
                                      std::span<const std::uint32_t> want,
                                      const std::function<std::string(std::uint32_t)>& describe) {
    std::ostringstream text;
    if (width != wantWidth || height != wantHeight || seen.size() != want.size()) {
        text << "the picture is " << width << "x" << height << ", expected " << wantWidth << "x"
             << wantHeight;
        return text.str();
    }
    long long wrong = 0;
    std::size_t first = 0;
    for (std::size_t at = 0; at < seen.size(); ++at) {
        if (seen[at] != want[at] && wrong++ == 0) {
            first = at;
        }
    }
    if (wrong == 0) {
        return std::nullopt;
    }
    // Turns the flat index into a place: index 4 at width 3 is (4 % 3, 4 / 3) = (1, 1). The lower
    // bound of 1 keeps the division defined for a width of 0.
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    text << wrong << " wrong pixels; first at (" << first % w << ", " << first / w
         << "): " << describe(seen[first]) << ", expected " << describe(want[first]);
    return text.str();
}

} // namespace oracle
