// The suite's own picture of the screens, checked against the worked examples of the rules:
// a wrong oracle would pass a wrong program.
#include "ExpectedScreen.h"
#include "TestPatterns.h"
#include "xharness/PixelFormat.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// The red, green and blue masks, then the depth and the bits per pixel. Both formats store a pixel
// in 32 bits; Rgb30 has 10 bits a channel, with red from bit 20 and green from bit 10.
const xharness::PixelFormat Rgb24{0xFF0000, 0x00FF00, 0x0000FF, 24, 32};
const xharness::PixelFormat Rgb30{0x3FF00000, 0x000FFC00, 0x000003FF, 30, 32};

TEST(GridLines, EightLinesAndTheFrameWhenTheSideIsAMultipleOfEight) {
    // 800 div 8 = 100: the multiples 0 to 700 lie inside, 800 does not, and the far edge 799
    // closes the list.
    EXPECT_EQ(GridLines(800), (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 799}));
    EXPECT_EQ(GridLines(600), (std::vector<int>{0, 75, 150, 225, 300, 375, 450, 525, 599}));
}

TEST(GridLines, NineLinesAndTheFrameOtherwise) {
    // 900 div 8 = 112, and 8 * 112 = 896 is still inside, so a ninth line comes just before the
    // edge at 899.
    EXPECT_EQ(GridLines(900), (std::vector<int>{0, 112, 224, 336, 448, 560, 672, 784, 896, 899}));
    EXPECT_EQ(GridLines(650), (std::vector<int>{0, 81, 162, 243, 324, 405, 486, 567, 648, 649}));
}

TEST(PixelFormat, TenBitChannelsAreRoundedFromEightBits) {
    EXPECT_EQ(Rgb30.FromRgb({255, 0, 0}), 1023U << 20U);
    // 128 * 1023 / 255 = 513.51, which tells rounding (514) from truncation (513).
    EXPECT_EQ(Rgb30.FromRgb({0, 128, 0}), 514U << 10U);
    EXPECT_EQ(Rgb30.FromRgb({0, 0, 64}), 257U); // 64 * 1023 / 255 = 256.75
    EXPECT_EQ(Rgb24.FromRgb({58, 110, 165}), 0x3A6EA5U);
}

TEST(ExpectedScreen, GridPatternsCarryTheFrameAndLinesInTheirColour) {
    const ExpectedScreen white(14, 800, 600, Rgb24);
    EXPECT_EQ(white.At(0, 300), 0U);   // frame, left
    EXPECT_EQ(white.At(799, 599), 0U); // frame, bottom-right corner
    EXPECT_EQ(white.At(100, 1), 0U);   // vertical line
    EXPECT_EQ(white.At(1, 75), 0U);    // horizontal line
    EXPECT_EQ(white.At(101, 76), 0xFFFFFFU);
    const ExpectedScreen black(13, 800, 600, Rgb24);
    // The crossing of the last inner lines: 7 * 100 and 7 * 75.
    EXPECT_EQ(black.At(700, 525), 0xFFFFFFU);
    EXPECT_EQ(black.At(50, 50), 0U);
}

TEST(ExpectedScreen, PlainPatternsAreOneColourEverywhere) {
    const ExpectedScreen orange(12, 900, 650, Rgb24);
    EXPECT_EQ(orange.At(0, 0), 0xFF8040U);
    // On a grid pattern of this size two lines would cross here, so a grid drawn by mistake would
    // show.
    EXPECT_EQ(orange.At(896, 648), 0xFF8040U);
}

TEST(StepModel, ClampsAtBothEndsAndIgnoresOtherButtons) {
    EXPECT_EQ(StepModel(14, 3), 14);
    EXPECT_EQ(StepModel(0, 1), 0);
    EXPECT_EQ(StepModel(1, 1), 0);
    EXPECT_EQ(StepModel(5, 2), 5);
    EXPECT_EQ(StepModel(5, 8), 5);
}

} // namespace
} // namespace e2e
