#pragma once

#include "Patterns.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oracle {

// How the pixels under comparison hold a colour: the word for an 8-bit colour (an X visual's
// layout, grim's RGB, the form library's 0x00BBGGRR), and a pixel as a message names it.
struct PixelCoding {
    std::function<std::uint32_t(Rgb)> Encode;
    std::function<std::string(std::uint32_t)> Describe;
};

// 0x00BBGGRR words, as the form library and its in-memory screen hold them.
[[nodiscard]] PixelCoding ColorWords();

// Where a picture stands on its way to an expected one from the screen before it: how many
// pixels still show what was there before, and the first pixel that shows neither (where it
// is and what it shows), if any.
struct Progress {
    long long FromBefore = 0;
    std::optional<std::string> Stray;
};

// The one pixel comparer: the exact picture of one pattern on a screen of width x height in
// a given coding (the background and, on the grid screens, the frame and lines, nothing
// else), and where and what a picture shows that differs from it.
class ExpectedScreen {
  public:
    ExpectedScreen(int pattern, int width, int height, PixelCoding coding);

    [[nodiscard]] int Pattern() const { return pattern_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] std::uint32_t Background() const { return background_; }
    [[nodiscard]] std::uint32_t At(int x, int y) const;
    // Nothing when pixels (width x height words, row by row) are exactly this picture; else
    // the size that differs, or how many pixels are wrong and, for the first of them, where
    // it is, what it shows and what was expected.
    [[nodiscard]] std::optional<std::string> Mismatch(int width, int height,
                                                      std::span<const std::uint32_t> pixels) const;

    // The first frame's rule: until pixels are all this picture, each may show only this
    // picture or what before (the screen before the program, width x height words; of
    // another size, nothing counts as before) shows at the same place.
    [[nodiscard]] Progress ProgressFrom(int width, int height,
                                        std::span<const std::uint32_t> pixels,
                                        std::span<const std::uint32_t> before) const;

  private:
    int pattern_;
    int width_;
    int height_;
    PixelCoding coding_;
    std::uint32_t background_ = 0;
    std::vector<std::uint32_t> plainRow_; // a row crossed only by the vertical lines
    std::vector<std::uint32_t> lineRow_;  // a row on a horizontal line
    std::vector<bool> onLine_;            // per row
};

// Any two pictures, width x height words each, compared the same way: nothing when they are
// equal; else the size that differs, or how many pixels are wrong and, for the first, where it
// is, what it shows and what was expected.
[[nodiscard]] std::optional<std::string>
Difference(int width, int height, std::span<const std::uint32_t> seen, int wantWidth,
           int wantHeight, std::span<const std::uint32_t> want,
           const std::function<std::string(std::uint32_t)>& describe);

} // namespace oracle
