#include "forms/wayland/Frames.h"

#include "forms/Canvas.h"
#include "forms/wayland/Buffers.h"
#include "oracle/Patterns.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace forms;
using namespace forms::wayland;

namespace {

// Only a drawn paint that is not all lines, or a compositor that cannot stretch strips in
// layers, needs a device-size buffer.
TEST(FrameChoice, OnlyADrawnPaintOtherThanLinesNeedsADeviceSizeBuffer) {
    struct TCase {
        bool Drew;
        bool Lines;
        bool Viewporter;
        bool SinglePixel;
        bool Subsurfaces;
        TFrameKind Kind;
    };
    const std::vector<TCase> cases{
        {false, false, true, true, true, TFrameKind::SinglePixel},
        {false, false, true, false, true, TFrameKind::SmallBuffer},
        // A one-pixel buffer cannot be stretched without the viewporter.
        {false, false, false, true, true, TFrameKind::Background},
        {false, false, false, false, false, TFrameKind::Background},
        {true, true, true, true, true, TFrameKind::Lines},
        {true, true, true, false, true, TFrameKind::Lines},
        {true, true, false, true, true, TFrameKind::Drawn},
        {true, true, true, true, false, TFrameKind::Drawn},
        {true, false, true, true, true, TFrameKind::Drawn},
        {true, false, false, false, false, TFrameKind::Drawn},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseFrame(c.Drew, c.Lines,
                              {.Viewporter = c.Viewporter,
                               .SinglePixel = c.SinglePixel,
                               .Subsurfaces = c.Subsurfaces}),
                  c.Kind)
            << "drew " << c.Drew << ", lines " << c.Lines << ", viewporter " << c.Viewporter
            << ", single pixel " << c.SinglePixel << ", subsurfaces " << c.Subsurfaces;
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

// The two grid screens: white lines on black and black on white, over a 16 x 8 window.
const TPicture White13{{16, 8}, clBlack, {{clWhite, {0, 0, 16, 1}}, {clWhite, {0, 7, 16, 8}}}};
const TPicture Black14{{16, 8}, clWhite, {{clBlack, {0, 0, 16, 1}}, {clBlack, {0, 7, 16, 8}}}};
const TPicture Wider13{{24, 8}, clBlack, White13.Fills};

// A press back into a screen shown before writes no pixel; the compositor's frames are never
// drawn on; a frame of another size is never drawn on.
TEST(KeptFrames, AnIdleFrameHoldingThePictureIsShownAsItIs) {
    struct TCase {
        const char* Name;
        std::vector<TKeptFrame> Kept;
        const TPicture* Wanted;
        TFrameUse Use;
    };
    const std::vector<TCase> cases{
        {"none kept", {}, &White13, {0, true}},
        {"13 kept, idle", {{false, {16, 8}, &White13}}, &White13, {0, false}},
        {"13 shown, 14 idle: into 14",
         {{true, {16, 8}, &White13}, {false, {16, 8}, &Black14}},
         &Black14,
         {1, false}},
        {"14 shown, 13 idle: back into 13",
         {{true, {16, 8}, &Black14}, {false, {16, 8}, &White13}},
         &White13,
         {1, false}},
        {"13 still held by the compositor", {{true, {16, 8}, &White13}}, &White13, {1, true}},
        {"13 held, 14 idle: 14 drawn over",
         {{true, {16, 8}, &White13}, {false, {16, 8}, &Black14}},
         &White13,
         {1, true}},
        {"idle frame of the old size", {{false, {16, 8}, &White13}}, &Wider13, {1, true}},
        {"idle frame holding no known picture", {{false, {16, 8}, nullptr}}, &White13, {0, true}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseKeptFrame(c.Kept, *c.Wanted), c.Use) << c.Name;
    }
}

// Frames go only once the compositor is done with them: those of an old size, and past two
// one not in use; a frame still held stays whatever else holds.
TEST(KeptFrames, OnlyIdleFramesBeyondTwoOrOfAnotherSizeGo) {
    struct TCase {
        const char* Name;
        std::vector<TKeptFrame> Kept;
        std::size_t InUse;
        std::optional<std::size_t> Surplus;
    };
    const TSize now{16, 8};
    const TSize old{24, 8};
    const std::vector<TCase> cases{
        {"the two grid screens", {{false, now, &White13}, {true, now, &Black14}}, 1, std::nullopt},
        {"a third, made while both were held", {{false, now}, {false, now}, {true, now}}, 2, 0},
        {"a third while the others are still held",
         {{true, now}, {true, now}, {true, now}},
         2,
         std::nullopt},
        {"the one in use is not the surplus", {{false, now}, {true, now}, {false, now}}, 0, 2},
        {"an old size, idle", {{false, old}, {true, now}}, 1, 0},
        {"an old size, still held", {{true, old}, {true, now}}, 1, std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SurplusKeptFrame(c.Kept, now, c.InUse, 2), c.Surplus) << c.Name;
    }
}

// A paint writes nothing: equal paints give equal pictures, and the picture drawn later puts
// the fills over the background in the order they came, clipped to the frame.
TEST(Picture, APaintIsNotedAndDrawnInOrderLater) {
    const auto paint = [](TColor line) {
        TFrameTarget target({5, 4}, clBlack);
        const std::vector<TRect> lines{{0, 0, 5, 1}, {4, 0, 5, 4}};
        target.FillRects(line, lines);
        target.FillRects(clRed, std::vector<TRect>{{3, 3, 9, 9}});
        return target.Picture();
    };
    EXPECT_EQ(paint(clWhite), paint(clWhite));
    EXPECT_NE(paint(clWhite), paint(clLime));
    EXPECT_FALSE(TFrameTarget({5, 4}, clBlack).DrewSomething());

    std::vector<std::uint32_t> pixels(20, 0);
    DrawPicture(pixels, paint(clWhite));
    const auto at = [&](std::size_t x, std::size_t y) { return pixels[y * 5 + x]; };
    EXPECT_EQ(at(0, 0), XrgbOf(clWhite));
    EXPECT_EQ(at(4, 2), XrgbOf(clWhite));
    EXPECT_EQ(at(1, 2), XrgbOf(clBlack));
    EXPECT_EQ(at(4, 3), XrgbOf(clRed)) << "a later fill covers an earlier one";
    EXPECT_EQ(at(3, 3), XrgbOf(clRed));
}

// The grid drawn forwards, as the test window draws it: its frame, then a line through the
// canvas at each of the rule's columns and rows, clipped to clip.
TFrameTarget GridPaint(TSize size, TColor background, TColor line, const TRect& clip) {
    TFrameTarget target(size, background);
    TCanvas canvas;
    canvas.Pen->Color = line;
    canvas.Brush->Color = line;
    canvas.Bind(&target, clip);
    canvas.FrameRect(RectOfSize(size));
    for (const int x : oracle::GridLines(size.Width)) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, size.Height);
    }
    for (const int y : oracle::GridLines(size.Height)) {
        canvas.MoveTo(0, y);
        canvas.LineTo(size.Width, y);
    }
    canvas.Unbind();
    return target;
}

TFrameTarget GridPaint(TSize size, TColor background, TColor line) {
    return GridPaint(size, background, line, RectOfSize(size));
}

std::vector<int> Marked(const std::vector<bool>& marks) {
    std::vector<int> at;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i]) {
            at.push_back(static_cast<int>(i));
        }
    }
    return at;
}

TEST(LinePicture, TheGridReachesTheTargetAsItsColumnsAndRows) {
    const TFrameTarget paint = GridPaint({900, 650}, clBlack, clWhite);
    const TLinePicture* lines = paint.Lines();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Background, clBlack);
    EXPECT_EQ(lines->Lines, clWhite);
    EXPECT_EQ(Marked(lines->Columns),
              (std::vector<int>{0, 112, 224, 336, 448, 560, 672, 784, 896, 899}));
    EXPECT_EQ(Marked(lines->Rows),
              (std::vector<int>{0, 81, 162, 243, 324, 405, 486, 567, 648, 649}));
    EXPECT_TRUE(paint.DrewSomething());
}

// Anything but whole lines of one colour is a picture to draw: a line of another colour, a
// fill, or lines the paint's clip cuts short.
TEST(LinePicture, OtherPaintsAreNotLines) {
    TFrameTarget twoColours = GridPaint({32, 24}, clWhite, clBlack);
    twoColours.FillLines(clRed, std::vector<TLine>{{TLine::TAxis::Row, 3}});
    TFrameTarget dot = GridPaint({32, 24}, clWhite, clBlack);
    dot.FillRects(clBlack, std::vector<TRect>{{5, 5, 6, 6}});
    const TFrameTarget clipped = GridPaint({32, 24}, clWhite, clBlack, {0, 0, 32, 23});
    EXPECT_EQ(twoColours.Lines(), nullptr) << "two colours";
    EXPECT_EQ(dot.Lines(), nullptr) << "a dot on no line";
    EXPECT_EQ(clipped.Lines(), nullptr) << "columns one pixel short";
    EXPECT_TRUE(clipped.DrewSomething());
    EXPECT_EQ(TFrameTarget({32, 24}, clWhite).Lines(), nullptr) << "nothing drawn";
}

// The strip of the columns under the strip of the rows show exactly what the picture drawn
// whole would, pixel for pixel, on every row of each strip (the ring is the row shown).
TEST(LinePicture, TheTwoStripsComposeToThePictureDrawnWhole) {
    for (const auto& [background, line] :
         {std::pair{clBlack, clWhite}, std::pair{clWhite, clBlack}}) {
        const TFrameTarget paint = GridPaint({21, 13}, background, line);
        const TPicture& picture = paint.Picture();
        const TLinePicture* lines = paint.Lines();
        ASSERT_NE(lines, nullptr);
        const std::size_t w = 21;
        const std::size_t h = 13;
        std::vector<std::uint32_t> whole(w * h);
        DrawPicture(whole, picture);
        for (const int thickness : {StripThickness, OtherStripThickness}) {
            const auto t = static_cast<std::size_t>(thickness);
            std::vector<std::uint32_t> columns(w * t);
            std::vector<std::uint32_t> rows(t * h);
            DrawColumnStrip(columns, thickness, *lines);
            DrawRowStrip(rows, thickness, *lines);
            for (std::size_t ring = 0; ring < t; ++ring) {
                for (std::size_t y = 0; y < h; ++y) {
                    for (std::size_t x = 0; x < w; ++x) {
                        const std::uint32_t over = rows[y * t + ring];
                        const std::uint32_t under = columns[ring * w + x];
                        ASSERT_TRUE(over >> 24U == 0xFFU || over == 0U) << "opaque or clear";
                        EXPECT_EQ(over != 0U ? over : under, whole[y * w + x])
                            << x << ", " << y << " through strip row/column " << ring;
                    }
                }
            }
        }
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

// A run past the caches is written with stores of its own: its ends stay exact whatever the
// alignment, in whole rows and in part of one.
TEST(FillPixelsLarge, LongRunsKeepTheirEnds) {
    constexpr int Width = 1031; // odd, so rows start on every alignment
    constexpr int Height = 300;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height + 2, 1);
    const auto image = std::span<std::uint32_t>(pixels).subspan(1, pixels.size() - 2);
    FillPixels(image, Width, {0, 1, Width, Height}, 7);
    EXPECT_EQ(pixels.front(), 1U);
    EXPECT_EQ(pixels.back(), 1U);
    EXPECT_EQ(std::count(image.begin(), image.begin() + Width, 1U), Width) << "row 0 untouched";
    EXPECT_EQ(std::count(image.begin() + Width, image.end(), 7U), Width * (Height - 1));
}

TEST_F(FillPixelsTest, AnEmptyRectangleChangesNothing) {
    FillPixels(pixels, Width, {3, 1, 3, 4}, 5);
    FillPixels(pixels, Width, {4, 2, 1, 1}, 5); // inverted, as an intersection can come out
    EXPECT_EQ(Count(5), 0);
}

} // namespace
