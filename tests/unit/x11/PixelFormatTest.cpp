/*
 * Turns colours into pixels through formats built from a red, a green and a blue mask, and
 * compares them with values worked out by hand. TColor keeps red in its low byte, so 0x00A56E3A is
 * red 3A, green 6E, blue A5, and comes out as 3A6EA5 when the red mask is the highest.
 */
#include "forms/xcb/PixelFormat.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using forms::TColor;
using forms::xcb::TPixelFormat;

namespace {

struct TCase {
    TColor Rgb;
    std::uint32_t Pixel;
};

void ExpectPixels(const TPixelFormat& format, const std::vector<TCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(format.PixelOf(c.Rgb), c.Pixel) << std::hex << "colour 0x" << c.Rgb;
    }
}

TEST(PixelFormat, TwentyFourBitRgbTakesTheChannelsAsTheyAre) {
    ExpectPixels(TPixelFormat(0xFF0000, 0x00FF00, 0x0000FF),
                 {{forms::clBlue, 0x0000FF},
                  {forms::clRed, 0xFF0000},
                  {forms::clLime, 0x00FF00},
                  {0x00A56E3A, 0x3A6EA5}, // steel blue (58, 110, 165)
                  {0x00FF8040, 0x4080FF}, // light blue: the byte order is not reversed
                  {forms::clWhite, 0xFFFFFF},
                  {forms::clBlack, 0x000000}});
}

TEST(PixelFormat, ChannelOrderComesFromTheMasks) {
    // With red in the lowest mask the layout equals TColor's own, so 0x004080FF passes through
    // unchanged.
    ExpectPixels(TPixelFormat(0x0000FF, 0x00FF00, 0xFF0000),
                 {{forms::clBlue, 0xFF0000}, {0x004080FF, 0x4080FF}});
}

TEST(PixelFormat, ThirtyBitScalesEachChannelRounded) {
    // Cutting off the fraction would give 513 and 256, so both values catch a missing rounding
    // step.
    constexpr std::uint32_t half = 514;    // round(128 * 1023 / 255)
    constexpr std::uint32_t quarter = 257; // round(64 * 1023 / 255)
    ExpectPixels(TPixelFormat(0x3FF00000, 0x000FFC00, 0x000003FF),
                 {{forms::clWhite, 0x3FFFFFFF},
                  {forms::clBlue, 0x000003FF},
                  {forms::clRed, 0x3FF00000},
                  {forms::clGray, (half << 20U) | (half << 10U) | half},
                  {0x00404040, (quarter << 20U) | (quarter << 10U) | quarter},
                  {0x00000001, 4U << 20U}, // 1 -> round(4.01)
                  {forms::clBlack, 0}});
}

TEST(PixelFormat, SixteenBitRoundsToTheNearestLevel) {
    // Green has six bits, so it scales to 63 where red and blue scale to 31; the expected grey is
    // 0x8410.
    ExpectPixels(TPixelFormat(0xF800, 0x07E0, 0x001F),
                 {{forms::clWhite, 0xFFFF},
                  {forms::clGray, (16U << 11U) | (32U << 5U) | 16U}}); // 15.56 -> 16, 31.62 -> 32
}

} // namespace
