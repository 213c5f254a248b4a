// The Windows program's MAINICON.ico must carry exactly the pixels of the program's icon at
// every size: decoded here from the file layout itself, independently of the writer.
#include "IcoWriter.h"

#include "IconScaler.h"
#include "PngWriter.h"
#include "WindowsIcon.h"
#include "forms/Icon.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::uint32_t Little(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8U) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

struct TEntry {
    std::uint32_t Width = 0; // 256 stored as 0
    std::uint32_t Height = 0;
    std::uint32_t Size = 0;
    std::uint32_t Offset = 0;
};

// The directory, checked to describe images that follow it back to back up to the end.
std::vector<TEntry> Directory(const std::string& ico) {
    std::vector<TEntry> entries;
    EXPECT_EQ(Little(ico, 0, 2), 0U);
    EXPECT_EQ(Little(ico, 2, 2), 1U) << "an icon";
    const std::uint32_t count = Little(ico, 4, 2);
    std::uint32_t next = 6 + 16 * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t{i} * 16;
        TEntry entry{Little(ico, at, 1), Little(ico, at + 1, 1), Little(ico, at + 8, 4),
                     Little(ico, at + 12, 4)};
        entry.Width = entry.Width == 0 ? 256 : entry.Width;
        entry.Height = entry.Height == 0 ? 256 : entry.Height;
        EXPECT_EQ(Little(ico, at + 2, 1), 0U) << "no palette";
        EXPECT_EQ(Little(ico, at + 4, 2), 1U) << "planes";
        EXPECT_EQ(Little(ico, at + 6, 2), 32U) << "bits per pixel";
        EXPECT_EQ(entry.Offset, next) << "image " << i;
        next = entry.Offset + entry.Size;
        entries.push_back(entry);
    }
    EXPECT_EQ(next, ico.size());
    return entries;
}

// Checks one bitmap image against icon: header, the colour rows (bottom up, B G R A) and the
// AND mask (set where the icon is transparent).
void ExpectBitmap(const std::string& ico, const TEntry& entry, const forms::TIcon& icon) {
    const auto width = static_cast<std::uint32_t>(icon.Width);
    const auto height = static_cast<std::uint32_t>(icon.Height);
    const std::uint32_t maskRow = (width + 31) / 32 * 4;
    ASSERT_EQ(entry.Width, width);
    ASSERT_EQ(entry.Height, height);
    ASSERT_EQ(entry.Size, 40 + width * height * 4 + maskRow * height);
    const std::size_t offset = entry.Offset;
    EXPECT_EQ(Little(ico, offset, 4), 40U);
    EXPECT_EQ(Little(ico, offset + 4, 4), width);
    EXPECT_EQ(Little(ico, offset + 8, 4), height * 2) << "colour and mask";
    EXPECT_EQ(Little(ico, offset + 14, 2), 32U);
    EXPECT_EQ(Little(ico, offset + 16, 4), 0U) << "uncompressed";

    const std::size_t w = width;
    const std::size_t colour = offset + 40;
    const std::size_t mask = colour + w * height * 4;
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = height - 1 - y; // stored bottom up
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t expected = icon.Pixels.at(y * w + x);
            ASSERT_EQ(Little(ico, colour + (row * w + x) * 4, 4), expected)
                << width << " px, pixel " << x << "," << y;
            const auto maskByte =
                static_cast<unsigned char>(ico.at(mask + row * maskRow + x / CHAR_BIT));
            const bool transparent = (maskByte & (0x80U >> (x % CHAR_BIT))) != 0;
            ASSERT_EQ(transparent, (expected >> 24U) == 0) << "mask at " << x << "," << y;
        }
    }
}

forms::TIcon ProgramIcon() {
    std::ifstream in(VESKORA_MAINICON_XPM, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return forms::ReadXpmIcon(text.str());
}

TEST(WindowsIcon, HoldsEverySizeWindowsAsksForResampledFromTheOneSource) {
    const forms::TIcon icon = ProgramIcon();
    ASSERT_EQ(icon.Width, 32);
    const std::string ico = tools::WriteWindowsIcon(icon);
    const auto entries = Directory(ico);
    std::vector<std::uint32_t> sizes;
    for (const auto& entry : entries) {
        sizes.push_back(entry.Width);
        EXPECT_EQ(entry.Height, entry.Width);
    }
    ASSERT_EQ(sizes, (std::vector<std::uint32_t>{16, 20, 24, 32, 40, 48, 64, 256}));
    for (const auto& entry : entries) {
        const int size = static_cast<int>(entry.Width);
        const forms::TIcon scaled = tools::ScaleIcon(icon, size, size);
        if (size == 256) {
            // Stored as a PNG, which Windows tells from a bitmap by its signature.
            EXPECT_EQ(ico.substr(entry.Offset, entry.Size), tools::WritePng(scaled));
        } else {
            ExpectBitmap(ico, entry, size == 32 ? icon : scaled);
        }
    }
}

// Several images follow their directory; a width that is not a multiple of 32 pads each
// mask row; transparency sits on both edges.
TEST(IcoWriter, WritesEachImageWithPaddedMaskRows) {
    const forms::TIcon small{
        3, 2, {0x00000000, 0xFF112233, 0xFF445566, 0xFFABCDEF, 0x00000000, 0xFF000000}};
    const forms::TIcon wide{33, 1, std::vector<std::uint32_t>(33, 0x80FF0000)};
    const std::string ico = tools::WriteIco({small, wide});
    const auto entries = Directory(ico);
    ASSERT_EQ(entries.size(), 2U);
    ExpectBitmap(ico, entries[0], small);
    ExpectBitmap(ico, entries[1], wide);
}

TEST(IcoWriter, RefusesWhatAnIcoCannotHold) {
    const forms::TIcon tooWide{257, 1, std::vector<std::uint32_t>(257, 0xFF000000)};
    const forms::TIcon short_{2, 2, {0xFF000000}};
    for (const auto& images :
         {std::vector<forms::TIcon>{}, std::vector<forms::TIcon>{{}},
          std::vector<forms::TIcon>{tooWide}, std::vector<forms::TIcon>{short_}}) {
        EXPECT_THROW(static_cast<void>(tools::WriteIco(images)), std::invalid_argument);
    }
}

} // namespace
