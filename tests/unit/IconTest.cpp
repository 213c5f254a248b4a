/*
 * Checks that XPM text becomes rows of 32-bit pixels and that malformed text ends in an exception
 * instead of an icon.
 */
#include "forms/Icon.h"

#include "forms/Exception.h"

#include <gtest/gtest.h>

using forms::ReadXpmIcon;

TEST(Icon, ReadsColoursAndTransparencyRowByRow) {
    const forms::TIcon icon = ReadXpmIcon(R"(/* XPM */
static const char *icon[] = {
"3 2 3 1",
"  c None",
"r c #FF0000",
"b c #0000ff",
"r b",
"bbr"};)");
    ASSERT_EQ(icon.Width, 3);
    ASSERT_EQ(icon.Height, 2);
    // The top byte is opacity: 0xFF for a defined colour, while None gives a pixel of all zeros.
    // The row "r b" thus reads red, transparent, blue, its space being the key defined as None.
    const std::vector<std::uint32_t> expected = {0xFFFF0000, 0x00000000, 0xFF0000FF,
                                                 0xFF0000FF, 0xFF0000FF, 0xFFFF0000};
    EXPECT_EQ(icon.Pixels, expected);
}

TEST(Icon, RejectsMalformedImages) {
    // These hold bare quoted strings without the C declaration, a form the hot spot test shows to
    // be accepted, so that alone is no cause for rejection.
    const char* broken[] = {
        "",
        R"("2 1 1 1" "a c #000000" "a")",   // row too short
        R"("1 1 1 2" "aa c #000000" "aa")", // two characters a pixel
        R"("1 1 1 1" "a c red" "a")",       // named colour
        R"("1 1 1 1" "a c #000000" "b")",   // undefined colour
        R"("1 2 1 1" "a c #000000" "a")",   // missing row
        R"("1 1 1 1" "a c #000000" "a)",    // unterminated
        R"("1 1 1" "a c #000000" "a")",     // a number missing
        R"("1 1x 1 1" "a c #000000" "a")",  // a field not a number
        R"("1 -1 1 1" "a c #000000" "a")",  // negative height
    };
    for (const char* xpm : broken) {
        EXPECT_THROW((void)ReadXpmIcon(xpm), forms::Exception) << xpm;
    }
}

TEST(Icon, TheHeaderMayGoOnWithAHotSpot) {
    const forms::TIcon icon = ReadXpmIcon(R"("1 1 1 1 0 0" "a c #00FF00" "a")");
    EXPECT_EQ(icon.Pixels, std::vector<std::uint32_t>{0xFF00FF00});
}
