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
        bool SinglePixel;
        TFrameKind Kind;
    };
    const std::vector<TCase> cases{
        {false, true, true, TFrameKind::SinglePixel},
        {false, true, false, TFrameKind::SmallBuffer},
        // A one-pixel buffer cannot be stretched without the viewporter.
        {false, false, true, TFrameKind::Background},
        {false, false, false, TFrameKind::Background},
        {true, true, true, TFrameKind::Drawn},
        {true, true, false, TFrameKind::Drawn},
        {true, false, false, TFrameKind::Drawn},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseFrame(c.Drew, {.Viewporter = c.Viewporter, .SinglePixel = c.SinglePixel}),
                  c.Kind)
            << "drew " << c.Drew << ", viewporter " << c.Viewporter << ", single pixel "
            << c.SinglePixel;
    }
}

// Each solid frame's small buffer differs in size from the buffer shown before it, so that no
// compositor can refresh a texture it keeps only where the damage falls; what is shown is the
// centre, with a ring of one pixel on every side.
TEST(FrameChoice, SmallBuffersAlternateInSizeAndShowAllButTheirRing) {
    struct TCase {
        TSize Before;
        TSize Next;
        TRect Source;
    };
    const std::vector<TCase> cases{
        {{}, {3, 3}, {1, 1, 2, 2}},           // the first frame
        {{3, 3}, {4, 4}, {1, 1, 3, 3}},       // after a small buffer
        {{4, 4}, {3, 3}, {1, 1, 2, 2}},       // and back
        {{1920, 1080}, {3, 3}, {1, 1, 2, 2}}, // after a drawn frame
    };
    for (const TCase& c : cases) {
        const TSize next = NextSmallBufferSize(c.Before);
        EXPECT_EQ(next, c.Next) << c.Before.Width << " x " << c.Before.Height;
        EXPECT_EQ(SmallBufferSource(next), c.Source) << next.Width << " x " << next.Height;
    }
}

TEST(Pixels, OnePixelBufferChannelsSpanAllThirtyTwoBits) {
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> cases{
        {0, 0U}, {255, 0xFFFFFFFFU}, {128, 0x80808080U}, {58, 0x3A3A3A3AU}};
    for (const auto& [byte, channel] : cases) {
        EXPECT_EQ(SinglePixelChannel(byte), channel) << int{byte};
    }
}

// The unused top byte is all ones: a compositor that reads the word as ARGB sees it opaque.
TEST(Pixels, ColoursBecomeOpaqueXrgbWords) {
    const std::vector<std::pair<TColor, std::uint32_t>> cases{
        {clBlue, 0xFF0000FFU},     {clRed, 0xFFFF0000U},   {clLime, 0xFF00FF00U},
        {clWhite, 0xFFFFFFFFU},    {clBlack, 0xFF000000U}, {0x00A56E3A, 0xFF3A6EA5U}, // steel blue
        {0x004080FF, 0xFFFF8040U},                                                    // orange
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
