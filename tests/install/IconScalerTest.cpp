// The resampling that makes every icon size from the one 32 x 32 image.
#include "IconScaler.h"

#include "forms/Icon.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// Pixels are 0xAARRGGBB, so Clear has zero alpha and the other three are opaque.
constexpr std::uint32_t Clear = 0x00000000;
constexpr std::uint32_t Red = 0xFFFF0000;
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;

// Copies level into red, green and blue: 90 (0x5A) gives 0xFF5A5A5A. Levels must stay within 0 to
// 255, or they spill into the neighbouring channels.
std::uint32_t Grey(std::uint32_t level) {
    return 0xFF000000U | level * 0x010101U;
}

void ExpectScaled(const char* name, const forms::TIcon& source, int width, int height,
                  const std::vector<std::uint32_t>& expected) {
    const forms::TIcon scaled = tools::ScaleIcon(source, width, height);
    EXPECT_EQ(scaled.Width, width) << name;
    EXPECT_EQ(scaled.Height, height) << name;
    EXPECT_EQ(scaled.Pixels, expected) << name;
}

// Colours are weighted by alpha and coverage. One opaque red among four pixels gives alpha 255 / 4
// = 63.75, rounded to 0x40, while red stays 0xFF. From three to two, the first new pixel takes all
// of 0 and half of 90, 45 / 1.5 = 30; the second takes half of 90 and all of 180, 225 / 1.5 = 150.
TEST(IconScaler, AveragesTheCoveredAreaInPremultipliedAlpha) {
    ExpectScaled("the same size is a copy", {2, 1, {Red, Clear}}, 2, 1, {Red, Clear});
    // Transparency lowers the alpha and leaves the colour: no dark fringe.
    ExpectScaled("halving, a quarter opaque", {2, 2, {Red, Clear, Clear, Clear}}, 1, 1,
                 {0x40FF0000});
    // The mean of two whites and two blacks is 127.5, which must round up to 128.
    ExpectScaled("halving, opaque", {2, 2, {White, Black, Black, White}}, 1, 1, {Grey(128)});
    // 3 to 2: each new pixel covers one and a half old ones.
    ExpectScaled("three to two", {3, 1, {Grey(0), Grey(90), Grey(180)}}, 2, 1,
                 {Grey(30), Grey(150)});
    // With a total alpha of zero there is no colour to recover, so the result must be plain zero.
    ExpectScaled("all transparent", {2, 2, {Clear, Clear, Clear, Clear}}, 1, 1, {Clear});
    // Each axis scales on its own: halving the height blends red and white to 0xFFFF8080, and
    // doubling the width repeats it.
    ExpectScaled("stretched one way", {1, 2, {Red, White}}, 2, 1, {0xFFFF8080, 0xFFFF8080});
}

// 32 to 64 and 256 keep the source's pixels as crisp blocks; no blend between neighbours.
TEST(IconScaler, EnlargesByWholeFactorsAsNearestNeighbour) {
    std::ifstream in(VESKORA_MAINICON_XPM, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const forms::TIcon icon = forms::ReadXpmIcon(text.str());
    for (const int factor : {2, 8}) {
        const int size = icon.Width * factor;
        const forms::TIcon scaled = tools::ScaleIcon(icon, size, size);
        // Asserted first, since the loops below index Pixels without a bounds check.
        ASSERT_EQ(scaled.Pixels.size(), static_cast<std::size_t>(size * size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Integer division maps each new pixel to its source: with factor 8 and a width of
                // 32, x 17 and y 9 fall in column 2 of row 1, index 34.
                ASSERT_EQ(
                    scaled.Pixels[static_cast<std::size_t>(y * size + x)],
                    icon.Pixels[static_cast<std::size_t>(y / factor * icon.Width + x / factor)])
                    << "factor " << factor << " at " << x << "," << y;
            }
        }
    }
}

TEST(IconScaler, RefusesNoPixelsAndEmptySizes) {
    EXPECT_THROW(static_cast<void>(tools::ScaleIcon(forms::TIcon{}, 16, 16)),
                 std::invalid_argument);
    // A valid source, so that only the requested size can cause the two refusals below, one for
    // zero and one for a negative value.
    const forms::TIcon one{1, 1, {Red}};
    EXPECT_THROW(static_cast<void>(tools::ScaleIcon(one, 0, 16)), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(tools::ScaleIcon(one, 16, -1)), std::invalid_argument);
}

} // namespace
