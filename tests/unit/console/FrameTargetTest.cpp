#include "forms/console/FrameTarget.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;
using forms::console::TConsoleFrame;
using forms::console::TFrameTarget;
using forms::console::XrgbOf;

namespace {

// A display's rows are often longer than its pixels (1360 pixels in rows of 5504 bytes):
// a frame 5 wide in rows of 8 words, whose padding must stay as it was.
constexpr int Width = 5;
constexpr int Height = 3;
constexpr int RowWords = 8;
constexpr std::uint32_t Padding = 0xDEADBEEF;

TEST(FrameTarget, StartsInTheBackgroundAndFillsClippedWithinTheRows) {
    std::vector<std::uint32_t> memory(static_cast<std::size_t>(RowWords) * Height, Padding);
    const TConsoleFrame frame{memory.data(), Width, Height, RowWords * 4};
    TFrameTarget target(frame, clRed);
    EXPECT_EQ(target.Size(), (TSize{Width, Height}));
    const std::array<TRect, 1> rects{{{3, 1, 9, 9}}}; // over the right and bottom edges
    target.FillRects(clBlue, rects);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < RowWords; ++x) {
            const std::uint32_t want =
                x >= Width ? Padding : (x >= 3 && y >= 1 ? XrgbOf(clBlue) : XrgbOf(clRed));
            EXPECT_EQ(memory[static_cast<std::size_t>((y * RowWords) + x)], want) << x << "," << y;
        }
    }
}

TEST(FrameTarget, WordsAreXrgb) {
    EXPECT_EQ(XrgbOf(0x00332211), 0x00112233U);
    EXPECT_EQ(XrgbOf(clWhite), 0x00FFFFFFU);
}

} // namespace
