/*
 * Builds Xcursor files in memory and checks which image ParseXcursor picks from them, and that
 * damaged ones give no image. The ThemeTree tests write such files into a temporary directory
 * named by XCURSOR_PATH and look them up with LoadThemeCursor, through inherited themes too. Both
 * halves use the same builder, Xcursor, so its offsets and sizes must agree with each other for
 * any test to mean something.
 */
#include "forms/cursor/CursorTheme.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using forms::cursor::LoadThemeCursor;
using forms::cursor::ParseXcursor;

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::uint32_t Size;
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t HotX;
    std::uint32_t HotY;
};

// Writes the lowest byte first whatever the machine's own order: 16 becomes 10 00 00 00 in hex.
void Put(std::vector<char>& bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((word >> (8U * static_cast<unsigned>(i))) & 0xFFU));
    }
}

// An Xcursor file with one image per entry, each pixel holding its image's nominal size.
std::vector<char> Xcursor(const std::vector<Entry>& entries) {
    std::vector<char> bytes;
    Put(bytes, 0x72756358);
    Put(bytes, 16);
    Put(bytes, 0x10000);
    Put(bytes, static_cast<std::uint32_t>(entries.size()));
    // Images start after the 16 byte header and 12 bytes per entry. For ThreeSizes that is 52; the
    // first image takes 36 + 4 * 24 * 24 = 2340 bytes, so the second starts at 2392.
    std::uint32_t offset = 16 + 12 * static_cast<std::uint32_t>(entries.size());
    for (const auto& e : entries) {
        Put(bytes, 0xfffd0002);
        Put(bytes, e.Size);
        Put(bytes, offset);
        offset += 36 + 4 * e.Width * e.Height;
    }
    for (const auto& e : entries) {
        // Nine words make the 36 bytes that the offsets above count for each image's header; a
        // word more or less here would shift every later image.
        for (const std::uint32_t word :
             {36U, 0xfffd0002U, e.Size, 1U, e.Width, e.Height, e.HotX, e.HotY, 50U}) {
            Put(bytes, word);
        }
        for (std::uint32_t i = 0; i < e.Width * e.Height; ++i) {
            Put(bytes, e.Size);
        }
    }
    return bytes;
}

const std::vector<Entry> ThreeSizes = {{24, 24, 24, 3, 2}, {32, 32, 32, 4, 3}, {48, 48, 48, 6, 5}};

TEST(CursorTheme, TheNearestSizeIsTaken) {
    struct Case {
        std::uint32_t Asked;
        std::uint32_t Got;
    };
    // 40 is 8 away from both 32 and 48 and takes the smaller; 41 is nearer to 48. Sizes beyond
    // either end get the end's image.
    for (const auto& c :
         std::vector<Case>{{24, 24}, {30, 32}, {40, 32}, {41, 48}, {100, 48}, {1, 24}}) {
        const auto image = ParseXcursor(Xcursor(ThreeSizes), c.Asked);
        ASSERT_TRUE(image.has_value()) << c.Asked;
        EXPECT_EQ(image->Width, c.Got) << c.Asked;
        EXPECT_EQ(image->Pixels.size(), std::size_t{c.Got} * c.Got) << c.Asked;
        EXPECT_EQ(image->Pixels.front(), c.Got) << c.Asked;
    }
    const auto image = ParseXcursor(Xcursor(ThreeSizes), 32);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->HotX, 4U);
    EXPECT_EQ(image->HotY, 3U);
}

TEST(CursorTheme, BrokenFilesGiveNothing) {
    auto truncated = Xcursor(ThreeSizes);
    // The missing byte belongs to the last image, 48, which is the size the loop below asks for.
    truncated.resize(truncated.size() - 1);
    auto pastTheEnd = Xcursor({{24, 2, 2, 0, 0}});
    // Changes the low byte of the offset from 28 to 127, while the whole file is only 80 bytes
    // long.
    pastTheEnd[16 + 8] = 0x7F; // the entry's offset
    auto notXcursor = Xcursor(ThreeSizes);
    auto cutShort = Xcursor(ThreeSizes);
    cutShort.resize(10);
    notXcursor[0] = 'x';
    const std::vector<std::pair<const char*, std::vector<char>>> files = {
        {"empty", {}},
        {"header only, cut short", cutShort},
        {"not an Xcursor file", notXcursor},
        {"pixels cut short", truncated},
        {"entry past the end", pastTheEnd},
        {"hot spot outside", Xcursor({{24, 4, 4, 4, 0}})},
        {"no pixels", Xcursor({{24, 0, 0, 0, 0}})},
    };
    for (const auto& [name, bytes] : files) {
        EXPECT_FALSE(ParseXcursor(bytes, 48).has_value()) << name;
    }
}

// A cursor path of our own: themes under a fresh directory, XCURSOR_PATH pointing there.
class ThemeTree : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the string must be writable and afterwards
        // holds the real name.
        std::string pattern = (fs::temp_directory_path() / "veskora-cursors-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        const char* old = std::getenv("XCURSOR_PATH");
        if (old != nullptr) {
            oldPath_ = old;
        }
        // The directory that does not exist comes first, so every successful lookup also shows
        // that it is passed over.
        setenv("XCURSOR_PATH", ("/nonexistent:" + root_.string()).c_str(), 1);
    }
    void TearDown() override {
        if (oldPath_.empty()) {
            unsetenv("XCURSOR_PATH");
        } else {
            setenv("XCURSOR_PATH", oldPath_.c_str(), 1);
        }
        fs::remove_all(root_);
    }
    void Theme(const std::string& name, const std::string& index, bool withArrow) const {
        fs::create_directories(root_ / name / "cursors");
        if (!index.empty()) {
            std::ofstream(root_ / name / "index.theme") << index;
        }
        if (withArrow) {
            const auto bytes = Xcursor({{24, 2, 2, 1, 1}});
            std::ofstream(root_ / name / "cursors" / "left_ptr", std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }

  private:
    fs::path root_;
    std::string oldPath_;
};

TEST_F(ThemeTree, FoundInTheThemeOrWhatItInherits) {
    Theme("Own", "", true);
    // The spaces, the closing semicolon and a first parent that does not exist must not keep the
    // search from reaching Own.
    Theme("Child", "[Icon Theme]\nName=Child\nInherits = Missing, Own;\n", false);
    EXPECT_TRUE(LoadThemeCursor("Own", "left_ptr", 24).has_value());
    EXPECT_TRUE(LoadThemeCursor("Child", "left_ptr", 24).has_value());
    EXPECT_FALSE(LoadThemeCursor("Own", "watch", 24).has_value());
}

TEST_F(ThemeTree, MissingLoopedOrPathLikeThemesGiveNothing) {
    Theme("Own", "", true);
    // A theme that names itself as its parent: the search has to end with nothing instead of going
    // round for ever.
    Theme("Loop", "[Icon Theme]\nInherits=Loop\n", false);
    EXPECT_FALSE(LoadThemeCursor("Missing", "left_ptr", 24).has_value());
    EXPECT_FALSE(LoadThemeCursor("Loop", "left_ptr", 24).has_value());
    EXPECT_FALSE(LoadThemeCursor("../Own", "left_ptr", 24).has_value());
    EXPECT_FALSE(LoadThemeCursor("", "left_ptr", 24).has_value());
}

} // namespace
