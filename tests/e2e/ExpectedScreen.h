#pragma once

#include "xharness/Image.h"
#include "xharness/PixelFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Positions of the grid lines along one side of extent pixels: every extent div 8 from 0
// while inside, and the frame's far edge at extent - 1.
[[nodiscard]] std::vector<int> GridLines(int extent);

// The exact picture of one pattern on a monitor of the given size, in raw pixels of the
// given format: the background, and on the grid patterns the frame and lines, nothing else.
class ExpectedScreen {
  public:
    ExpectedScreen(int pattern, int width, int height, const xharness::PixelFormat& format);

    [[nodiscard]] std::uint32_t Background() const { return background_; }
    [[nodiscard]] std::uint32_t At(int x, int y) const;
    // Nothing when image shows exactly this picture; else where and how it differs.
    [[nodiscard]] std::optional<std::string> Mismatch(const xharness::Image& image) const;
    [[nodiscard]] bool Matches(const xharness::Image& image) const { return !Mismatch(image); }

  private:
    int pattern_;
    int width_;
    int height_;
    xharness::PixelFormat format_;
    std::uint32_t background_ = 0;
    std::vector<std::uint32_t> plainRow_; // a row crossed only by the vertical lines
    std::vector<std::uint32_t> lineRow_;  // a row on a horizontal line
    std::vector<bool> onLine_;            // per row
};

} // namespace e2e
