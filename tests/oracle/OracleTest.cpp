// The tests' own oracle against the rules' worked examples: a wrong oracle would pass a wrong
// program.
#include "oracle/ExpectedScreen.h"
#include "oracle/Patterns.h"
#include "oracle/Walk.h"
#include "xharness/PixelFormat.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {
namespace {

// Eight bits a channel at shifts 16, 8 and 0. Rgb30 below has ten bits at shifts 20, 10 and 0, so
// a colour must be rescaled there, not only shifted.
const xharness::PixelFormat Rgb24{0xFF0000, 0x00FF00, 0x0000FF, 24, 32};
const xharness::PixelFormat Rgb30{0x3FF00000, 0x000FFC00, 0x000003FF, 30, 32};

// Red sits in the high byte here, the reverse of ColorWords: orange (255, 128, 64) is 0xFF8040 in
// this coding and 0x4080FF in that one.
PixelCoding Coding24() {
    return {[](Rgb rgb) { return Rgb24.FromRgb(rgb); },
            [](std::uint32_t pixel) { return Rgb24.Describe(pixel); }};
}

// The extents cover each way the far edge can fall. At 800 the step is 100 and the edge 799 is
// added after 700. At 900 the step is 112, so a ninth line at 8 * 112 = 896 still fits before the
// edge at 899. At 8 the last line, 7, is the edge itself and must not appear twice.
TEST(GridLines, FallWhereTheRulesExamplesPutThem) {
    const struct {
        int Extent;
        std::vector<int> Lines;
    } cases[] = {
        {800, {0, 100, 200, 300, 400, 500, 600, 700, 799}},
        {600, {0, 75, 150, 225, 300, 375, 450, 525, 599}},
        {900, {0, 112, 224, 336, 448, 560, 672, 784, 896, 899}},
        {650, {0, 81, 162, 243, 324, 405, 486, 567, 648, 649}},
        {8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {5, {0, 4}}, // shorter than 8: the line at 0 and the frame
        {1, {0}},
        {0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GridLines(c.Extent), c.Lines) << c.Extent;
    }
}

TEST(PixelFormat, TenBitChannelsAreRoundedFromEightBits) {
    EXPECT_EQ(Rgb30.FromRgb({255, 0, 0}), 1023U << 20U);
    // 128 * 1023 / 255 is about 513.5, so rounding gives 514 where cutting off would give 513.
    EXPECT_EQ(Rgb30.FromRgb({0, 128, 0}), 514U << 10U);
    EXPECT_EQ(Rgb30.FromRgb({0, 0, 64}), 257U); // 64 * 1023 / 255 = 256.75
    // Eight-bit channels pass unchanged: 58, 110 and 165 are 3A, 6E and A5.
    EXPECT_EQ(Rgb24.FromRgb({58, 110, 165}), 0x3A6EA5U);
}

TEST(ExpectedScreen, GridPatternsCarryTheFrameAndLinesInTheirColour) {
    const ExpectedScreen white(14, 800, 600, Coding24());
    EXPECT_EQ(white.At(0, 300), 0U);   // frame, left
    EXPECT_EQ(white.At(799, 599), 0U); // frame, bottom-right corner
    EXPECT_EQ(white.At(100, 1), 0U);   // vertical line
    EXPECT_EQ(white.At(1, 75), 0U);    // horizontal line
    // One pixel right of the line at 100 and one below the line at 75: a line two pixels thick
    // would fail here.
    EXPECT_EQ(white.At(101, 76), 0xFFFFFFU);
    const ExpectedScreen black(13, 800, 600, Coding24());
    EXPECT_EQ(black.At(700, 525), 0xFFFFFFU);
    EXPECT_EQ(black.At(50, 50), 0U);
    // Pattern 12 has no grid. The places checked, 0 and 8 * 112 = 896 across, 0 and 8 * 81 = 648
    // down, are where a grid of this size would have lines.
    const ExpectedScreen orange(12, 900, 650, Coding24());
    EXPECT_EQ(orange.At(0, 0), 0xFF8040U);
    EXPECT_EQ(orange.At(896, 648), 0xFF8040U);
}

TEST(ExpectedScreen, SaysWhereAndWhatItSaw) {
    const ExpectedScreen expected(13, 24, 16, ColorWords());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // The picture comes from At itself, so this test proves the comparison and its
            // message, not the colours.
            pixels.push_back(expected.At(x, y));
        }
    }
    EXPECT_EQ(expected.Mismatch(24, 16, pixels), std::nullopt);
    pixels[3 * 24 + 5] = 0x0000FF; // (5, 3): red instead of black
    // Row 4 lies on a horizontal line (the step is 16 / 8 = 2), so white was due here. It adds to
    // the count, but the message still names (5, 3).
    pixels[4 * 24 + 7] = 0x0000FF;
    EXPECT_EQ(expected.Mismatch(24, 16, pixels),
              "pattern 13 on 24x16: 2 wrong pixels; first at (5, 3): 0x0000FF (BGR), expected "
              "0x000000 (BGR)");
    EXPECT_NE(expected.Mismatch(16, 24, pixels), std::nullopt); // the right pixels, turned
}

// The first frame's rule on a 4 x 2 screen whose "before" is grey: each case a screen read
// and what the comparer must make of it.
TEST(ExpectedScreen, FirstFrameShowsOnlyThePatternOrTheScreenFromBefore) {
    const ExpectedScreen blue(0, 4, 2, Coding24());
    const std::uint32_t b = blue.Background();
    constexpr std::uint32_t Grey = 0x808080U;
    const std::vector<std::uint32_t> before(8, Grey);
    struct Case {
        const char* What;
        std::vector<std::uint32_t> Seen;
        // A view into the vector above, which must outlive the cases.
        std::span<const std::uint32_t> Before;
        long long FromBefore;
        std::optional<std::string> Stray;
    };
    // The half-way screen has two grey pixels in each of two rows, hence 4. In the last case
    // before holds 4 words against 8 seen, so even its matching grey at (1, 0) is stray.
    const std::vector<Case> cases = {
        {"filled", std::vector<std::uint32_t>(8, b), before, 0, std::nullopt},
        {"half way", {b, b, Grey, Grey, b, b, Grey, Grey}, before, 4, std::nullopt},
        {"a stray colour",
         {b, b, Grey, 0x010203U, b, b, Grey, Grey},
         before,
         1,
         "(3, 0) is 0x00010203 (r 1, g 2, b 3), neither pattern 0 nor the screen from before"},
        {"before of another size: not before",
         {b, Grey, b, b, b, b, b, b},
         std::span<const std::uint32_t>(before).first(4),
         0,
         "(1, 0) is 0x00808080 (r 128, g 128, b 128), neither pattern 0 nor the screen "
         "from before"},
    };
    for (const auto& c : cases) {
        const auto progress = blue.ProgressFrom(4, 2, c.Seen, c.Before);
        EXPECT_EQ(progress.Stray, c.Stray) << c.What;
        // With a stray the count is only partial: in the third case it stops at 1, the grey at (2,
        // 0), before the stray at (3, 0).
        if (!c.Stray) {
            EXPECT_EQ(progress.FromBefore, c.FromBefore) << c.What;
        }
    }
    EXPECT_NE(blue.ProgressFrom(2, 4, std::vector<std::uint32_t>(8, b), before).Stray, std::nullopt)
        << "a screen of another size is wrong, whatever it shows";
}

TEST(Difference, SaysHowManyPixelsDifferAndWhereTheFirstIs) {
    // A function object of its own, so it stays valid after the temporary coding is gone.
    const auto hex = Coding24().Describe;
    const std::vector<std::uint32_t> want = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Difference(3, 2, want, 3, 2, want, hex), std::nullopt);
    EXPECT_EQ(Difference(3, 2, std::vector<std::uint32_t>{1, 2, 3, 4, 9, 9}, 3, 2, want, hex),
              "2 wrong pixels; first at (1, 1): 0x00000009 (r 0, g 0, b 9), expected "
              "0x00000005 (r 0, g 0, b 5)");
    // The same six words in another shape: only the width and height can tell them apart.
    EXPECT_EQ(Difference(2, 3, want, 3, 2, want, hex), "the picture is 2x3, expected 3x2");
}

TEST(Stepped, ClampsAtBothEndsAndOtherPressesStay) {
    EXPECT_EQ(Stepped(14, Step::Forward), 14);
    EXPECT_EQ(Stepped(13, Step::Forward), 14);
    EXPECT_EQ(Stepped(0, Step::Back), 0);
    EXPECT_EQ(Stepped(1, Step::Back), 0);
    EXPECT_EQ(Stepped(5, Step::None), 5);
}

// A walk written as its presses: "+3" forward to pattern 3, "-0" back to pattern 0.
std::string Written(const std::vector<WalkStep>& walk) {
    std::ostringstream text;
    for (const auto& step : walk) {
        // The first step is known by its address, which leaves out the leading space; the loop
        // must therefore go by reference, as a copy would never match.
        text << (&step == walk.data() ? "" : " ") << (step.Press == Step::Forward ? '+' : '-')
             << step.Pattern;
    }
    return text.str();
}

TEST(ThereAndBack, TurnsAtBothEndsAtOnceOrAfterOnePressTheClampSwallows) {
    const std::string up = "+1 +2 +3 +4 +5 +6 +7 +8 +9 +10 +11 +12 +13 +14";
    const std::string down = "-13 -12 -11 -10 -9 -8 -7 -6 -5 -4 -3 -2 -1 -0";
    // 14 presses up and 14 down make 28, so 30 leave two for the next climb.
    EXPECT_EQ(Written(ThereAndBack(30)), up + " " + down + " +1 +2");
    // Each end costs one extra press: 14 + 1 + 14 + 1 = 30, and the 31st starts upwards again.
    EXPECT_EQ(Written(ThereAndBack(31, Turn::PastTheEnd)), up + " +14 " + down + " -0 +1");
    // Starting on the last pattern, the very first press is the swallowed one.
    EXPECT_EQ(Written(ThereAndBack(3, Turn::PastTheEnd, LastPattern)), "+14 -13 -12");
    EXPECT_EQ(Written(UpFrom(11)), "+12 +13 +14");
    EXPECT_EQ(Written(UpFrom(LastPattern)), "");
    EXPECT_EQ(Written(ThereAndBack(0)), "");
}

} // namespace
} // namespace oracle
