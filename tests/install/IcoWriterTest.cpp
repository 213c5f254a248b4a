// The Windows program's MAINICON.ico must carry exactly the pixels of the program's icon:
// decoded here from the file layout itself, independently of the writer.
#include "IcoWriter.h"

#include "forms/Icon.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

std::uint32_t Little(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8U) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// Checks the one image of ico against icon: directory, bitmap header, the colour rows
// (bottom up, B G R A) and the AND mask (set where the icon is transparent).
void ExpectSameImage(const std::string& ico, const forms::TIcon& icon) {
    const auto width = static_cast<std::uint32_t>(icon.Width);
    const auto height = static_cast<std::uint32_t>(icon.Height);
    const std::uint32_t maskRow = (width + 31) / 32 * 4;
    ASSERT_EQ(Little(ico, 0, 2), 0U);
    ASSERT_EQ(Little(ico, 2, 2), 1U) << "an icon";
    ASSERT_EQ(Little(ico, 4, 2), 1U) << "one image";
    EXPECT_EQ(Little(ico, 6, 1), width % 256);
    EXPECT_EQ(Little(ico, 7, 1), height % 256);
    EXPECT_EQ(Little(ico, 12, 2), 32U) << "bits per pixel";
    const std::uint32_t size = Little(ico, 14, 4);
    const std::uint32_t offset = Little(ico, 18, 4);
    ASSERT_EQ(offset + size, ico.size());
    EXPECT_EQ(size, 40 + width * height * 4 + maskRow * height);

    EXPECT_EQ(Little(ico, offset, 4), 40U);
    EXPECT_EQ(Little(ico, offset + 4, 4), width);
    EXPECT_EQ(Little(ico, offset + 8, 4), height * 2) << "colour and mask";
    EXPECT_EQ(Little(ico, offset + 14, 2), 32U);
    EXPECT_EQ(Little(ico, offset + 16, 4), 0U) << "uncompressed";

    // Positions in the file as std::size_t throughout.
    const std::size_t w = width;
    const std::size_t stride = maskRow;
    const std::size_t colour = std::size_t{offset} + 40;
    const std::size_t mask = colour + w * height * 4;
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = height - 1 - y; // stored bottom up
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t expected = icon.Pixels.at(y * w + x);
            ASSERT_EQ(Little(ico, colour + (row * w + x) * 4, 4), expected)
                << "pixel " << x << "," << y;
            const auto maskByte = static_cast<unsigned char>(ico.at(mask + row * stride + x / 8));
            const bool transparent = (maskByte & (0x80U >> (x % 8))) != 0;
            ASSERT_EQ(transparent, (expected >> 24U) == 0) << "mask at " << x << "," << y;
        }
    }
}

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IcoWriter, CarriesTheProgramsIconPixelForPixel) {
    const forms::TIcon icon = forms::ReadXpmIcon(ReadFile(VESKORA_MAINICON_XPM));
    ASSERT_EQ(icon.Width, 32);
    ASSERT_EQ(icon.Height, 32);
    ExpectSameImage(tools::WriteIco(icon), icon);
}

// A width that is not a multiple of 32 pads each mask row; transparency sits on both edges.
TEST(IcoWriter, PadsMaskRowsAndMarksTransparency) {
    const forms::TIcon icon{
        3, 2, {0x00000000, 0xFF112233, 0xFF445566, 0xFFABCDEF, 0x00000000, 0xFF000000}};
    ExpectSameImage(tools::WriteIco(icon), icon);
}

TEST(IcoWriter, RefusesSizesAnIcoCannotHold) {
    EXPECT_THROW(static_cast<void>(tools::WriteIco(forms::TIcon{})), std::invalid_argument);
    const forms::TIcon tooWide{257, 1, std::vector<std::uint32_t>(257, 0xFF000000)};
    EXPECT_THROW(static_cast<void>(tools::WriteIco(tooWide)), std::invalid_argument);
}

} // namespace
