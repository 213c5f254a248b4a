#include "forms/wayland/FrameChoice.h"
#include "forms/wayland/Pixels.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;
using namespace forms::wayland;

namespace {

TEST(FrameChoice, OnlyADrawnPaintNeedsADeviceSizeBuffer) {
    struct TCase {
        bool Drew;
        bool Viewporter;
        TFrameKind Kind;
    };
    const std::vector<TCase> cases{
        {false, true, TFrameKind::OnePixel},
        {false, false, TFrameKind::Background},
        {true, true, TFrameKind::Drawn},
        {true, false, TFrameKind::Drawn},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseFrame(c.Drew, c.Viewporter), c.Kind)
            << "drew " << c.Drew << ", viewporter " << c.Viewporter;
    }
}

TEST(Pixels, ColoursBecomeXrgbWords) {
    const std::vector<std::pair<TColor, std::uint32_t>> cases{
        {clBlue, 0x0000FFU},     {clRed, 0xFF0000U},   {clLime, 0x00FF00U},
        {clWhite, 0xFFFFFFU},    {clBlack, 0x000000U}, {0x00A56E3A, 0x3A6EA5U}, // steel blue
        {0x004080FF, 0xFF8040U},                                                // orange
    };
    for (const auto& [color, xrgb] : cases) {
        EXPECT_EQ(XrgbOf(color), xrgb) << std::hex << color;
    }
}

class FillPixelsTest : public ::testing::Test {
  protected:
    static constexpr int Width = 5;
    static constexpr int Height = 4;
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(static_cast<std::size_t>(Width) * Height, 0);
    [[nodiscard]] std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)];
    }
    [[nodiscard]] int Count(std::uint32_t value) const {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), value));
    }
};

TEST_F(FillPixelsTest, FillsTheHalfOpenRectangleOnly) {
    FillPixels(pixels, Width, {1, 1, 4, 3}, 7);
    EXPECT_EQ(Count(7), 6);
    EXPECT_EQ(At(1, 1), 7U);
    EXPECT_EQ(At(3, 2), 7U);
    EXPECT_EQ(At(4, 2), 0U) << "Right is one past the last column";
    EXPECT_EQ(At(3, 3), 0U) << "Bottom is one past the last row";
}

TEST_F(FillPixelsTest, ReachesTheLastColumnAndRow) {
    FillPixels(pixels, Width, {Width - 1, 0, Width, Height}, 9);
    FillPixels(pixels, Width, {0, Height - 1, Width, Height}, 9);
    EXPECT_EQ(Count(9), Width + Height - 1);
    EXPECT_EQ(At(Width - 1, Height - 1), 9U);
}

TEST_F(FillPixelsTest, AnEmptyRectangleChangesNothing) {
    FillPixels(pixels, Width, {3, 1, 3, 4}, 5);
    FillPixels(pixels, Width, {4, 2, 1, 1}, 5); // inverted, as an intersection can come out
    EXPECT_EQ(Count(5), 0);
}

} // namespace
