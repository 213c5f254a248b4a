/*
 * Checks line, frame and fill painting of the canvas pixel by pixel, along with its clipping,
 * batching and colour resolution. Painting may stay pending in the canvas until a flush, so the
 * tests flush or unbind before they look at a target. Most tests share a fixture whose target is
 * compared as a text picture; the line batching test uses a recording target of its own to see in
 * which form a batch arrives.
 */
#include "forms/Canvas.h"

#include "forms/memory/MemoryTarget.h"

#include <gtest/gtest.h>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace forms;
using forms::memory::TMemoryTarget;

namespace {

// 10 x 10 target; each test paints in white on black and reads the picture back as text.
class CanvasTest : public ::testing::Test {
  protected:
    CanvasTest() : target_({10, 10}, clBlack) {
        // Pen and brush are both white so that lines and fills alike read back as '#'. Any other
        // colour, red included, reads back as '.', which is how a test can tell that the wrong
        // tool painted.
        canvas_.Pen->Color = clWhite;
        canvas_.Brush->Color = clWhite;
    }
    void Bind(TRect clip = {0, 0, 10, 10}) { canvas_.Bind(&target_, clip); }
    std::string Picture() {
        // Pending shapes reach the target only with the flush; without it the picture could lack
        // the latest ones.
        canvas_.Flush();
        std::string out;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                out += target_.At(x, y) == clWhite ? '#' : '.';
            }
            out += '\n';
        }
        return out;
    }
    void Line(int x0, int y0, int x1, int y1) {
        canvas_.MoveTo(x0, y0);
        canvas_.LineTo(x1, y1);
    }

    TMemoryTarget target_;
    TCanvas canvas_;
};

} // namespace

TEST_F(CanvasTest, LinesLeaveOutTheirEndPointInEveryDirection) {
    struct Case {
        int X0, Y0, X1, Y1;
        std::string Lit; // pixels expected lit, as "x,y;"
    };
    // Ends are exclusive, so a line lights as many pixels as its longer side measures, and none
    // when both ends coincide. In the 0,0 to 4,2 case the exact y is 0.5 at x = 1 and 1.5 at x =
    // 3; the expected 1 and 2 show halves going to the larger y.
    const Case cases[] = {
        {1, 1, 4, 1, "1,1;2,1;3,1;"},
        {4, 1, 1, 1, "4,1;3,1;2,1;"},
        {1, 1, 1, 4, "1,1;1,2;1,3;"},
        {1, 4, 1, 1, "1,4;1,3;1,2;"},
        {0, 0, 3, 3, "0,0;1,1;2,2;"},
        {3, 3, 0, 0, "3,3;2,2;1,1;"},
        {0, 3, 3, 0, "0,3;1,2;2,1;"},
        {0, 0, 4, 2, "0,0;1,1;2,1;3,2;"},
        {2, 2, 2, 2, ""},
    };
    for (const Case& c : cases) {
        TMemoryTarget fresh({10, 10}, clBlack);
        canvas_.Bind(&fresh, {0, 0, 10, 10});
        Line(c.X0, c.Y0, c.X1, c.Y1);
        canvas_.Flush();
        std::string lit;
        int count = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                count += fresh.At(x, y) == clWhite ? 1 : 0;
            }
        }
        std::istringstream points(c.Lit);
        int x = 0;
        int y = 0;
        char comma = 0;
        char semicolon = 0;
        // Extraction fails once the text runs out, which ends the loop; a case without points
        // never enters it. The string lit gains one character per point, so its size is the number
        // of points expected.
        while (points >> x >> comma >> y >> semicolon) {
            EXPECT_EQ(fresh.At(x, y), clWhite)
                << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
            lit += "x";
        }
        // The listed points are distinct and each was found white, so an equal total means that no
        // other pixel was lit.
        EXPECT_EQ(count, static_cast<int>(lit.size()))
            << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
        // The pen moves to the end point even though that pixel is left unpainted.
        EXPECT_EQ(canvas_.PenPos(), (TPoint{c.X1, c.Y1}));
        // The target dies with this iteration while the canvas lives on, so it is unbound first.
        canvas_.Unbind();
    }
}

TEST_F(CanvasTest, FrameRectPaintsTheBorderInsideWithTheBrush) {
    Bind();
    canvas_.Pen->Color = clRed; // the pen plays no part
    canvas_.FrameRect({1, 2, 6, 5});
    EXPECT_EQ(Picture(), "..........\n"
                         "..........\n"
                         ".#####....\n"
                         ".#...#....\n"
                         ".#####....\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
}

TEST_F(CanvasTest, ClipHoldsOnAllFourSidesAndOutsideLinesDrawNothing) {
    // Right and bottom are exclusive: columns 2 to 6 and rows 3 to 7 stay paintable. The frame's
    // edges lie on rows and columns 0 and 9, so none of it shows.
    Bind({2, 3, 7, 8});
    canvas_.FrameRect({0, 0, 10, 10}); // wholly outside the clip but for nothing
    Line(-5, 4, 20, 4);                // crosses left and right edges
    Line(5, -100, 5, 100);             // crosses top and bottom edges
    Line(-50, -50, -1, -1);            // wholly outside
    Line(0, 9, 9, 9);                  // below the clip
    // The ends are 4,000,000,000 apart on each axis, more than a 32-bit int can hold. Within the
    // clip the line must still light exactly 3,3 to 6,6.
    Line(2000000000, 2000000000, -2000000000, -2000000000); // huge, through the clip
    EXPECT_EQ(Picture(), "..........\n"
                         "..........\n"
                         "..........\n"
                         "...#.#....\n"
                         "..#####...\n"
                         ".....#....\n"
                         ".....##...\n"
                         ".....#....\n"
                         "..........\n"
                         "..........\n");
}

TEST_F(CanvasTest, NothingIsWrittenOutsideTheTargetWhateverTheClip) {
    // TMemoryTarget throws on any fill outside itself.
    canvas_.Bind(&target_, {-100, -100, 100, 100});
    // Binding cuts the clip down to the target's own size.
    EXPECT_EQ(canvas_.ClipRect(), (TRect{0, 0, 10, 10}));
    // The flush belongs inside the block, since a pending fill may throw only when it is handed
    // over.
    EXPECT_NO_THROW({
        canvas_.FrameRect({-3, -3, 13, 13});
        Line(-1, -1, 11, 11);
        Line(10, 0, 10, 10);
        Line(0, 10, 10, 10);
        canvas_.FillRect({5, 5, 50, 50});
        canvas_.Flush();
    });
    // Guards against passing by painting nothing: the diagonal and the fill both cover this corner
    // pixel.
    EXPECT_EQ(target_.At(9, 9), clWhite);
}

TEST_F(CanvasTest, SameColourRectanglesReachTheTargetInOneFill) {
    Bind();
    canvas_.FrameRect({0, 0, 10, 10});
    Line(5, 0, 5, 10);
    Line(0, 5, 10, 5);
    canvas_.Flush();
    // The frame comes from the brush and the lines from the pen, yet their equal colour lets all
    // of them go out in a single call.
    EXPECT_EQ(target_.FillCalls(), 1);
    canvas_.Pen->Color = clRed;
    Line(0, 2, 10, 2);
    canvas_.Flush();
    // The count is cumulative: one call for the white batch and one for the red line.
    EXPECT_EQ(target_.FillCalls(), 2);
    EXPECT_EQ(target_.At(3, 2), clRed);
}

// Counts what reaches it as lines and what as rectangles.
class TLineTarget final : public TRasterTarget {
  public:
    // Width and height differ, so a mix-up of rows and columns would show.
    [[nodiscard]] TSize Size() const override { return {10, 8}; }
    void FillRects(TColor /*rgb*/, std::span<const TRect> rects) override {
        Rects += static_cast<int>(rects.size());
    }
    void FillLines(TColor /*rgb*/, std::span<const TLine> lines) override {
        Lines.insert(Lines.end(), lines.begin(), lines.end());
    }
    int Rects = 0;
    std::vector<TLine> Lines;
};

// A batch of nothing but lines and frame edges across the whole target reaches it as those
// lines; a fill, a line short of an edge or a clip that cuts them makes the batch rectangles.
TEST(CanvasLines, WholeLinesReachTheTargetAsLines) {
    using enum TLine::TAxis;
    const auto paint = [](const TRect& clip, bool withFill, int lineEnd) {
        TLineTarget target;
        TCanvas canvas;
        canvas.Pen->Color = canvas.Brush->Color; // one batch
        canvas.Bind(&target, clip);
        canvas.FrameRect({0, 0, 10, 8});
        canvas.MoveTo(4, 0);
        canvas.LineTo(4, 8);
        canvas.MoveTo(0, 3);
        canvas.LineTo(lineEnd, 3);
        if (withFill) {
            canvas.FillRect({0, 0, 1, 8});
        }
        // No flush is called here, so the batch must have reached the target by the time this
        // returns.
        canvas.Unbind();
        return target;
    };
    const TLineTarget whole = paint({0, 0, 10, 8}, false, 10);
    EXPECT_EQ(whole.Rects, 0);
    // The order counts too: top, bottom, left and right edge of the frame, then the two lines as
    // drawn.
    EXPECT_EQ(
        whole.Lines,
        (std::vector<TLine>{{Row, 0}, {Row, 7}, {Column, 0}, {Column, 9}, {Column, 4}, {Row, 3}}));
    // Ending at 9 lights columns 0 to 8 of 10. The clip ending at 7 removes row 7 and shortens
    // every column to 7 of 8 pixels.
    for (const auto& [target, why] :
         {std::pair{paint({0, 0, 10, 8}, true, 10), "a fill"},
          std::pair{paint({0, 0, 10, 8}, false, 9), "a row one pixel short"},
          std::pair{paint({0, 0, 10, 7}, false, 10), "a clip"}}) {
        // One shape that spoils the batch turns all of it into rectangles, even the lines that are
        // still whole.
        EXPECT_TRUE(target.Lines.empty()) << why;
        EXPECT_GT(target.Rects, 0) << why;
    }
}

TEST_F(CanvasTest, SystemColoursResolveToPlainRgbBeforeTheyReachTheTarget) {
    Bind();
    canvas_.Brush->Color = cl3DLight;
    canvas_.FillRect({0, 0, 1, 1});
    canvas_.Flush();
    EXPECT_EQ(target_.At(0, 0), ColorToRGB(cl3DLight));
    // The top byte must be clear, leaving just the 24 bits of a plain colour.
    EXPECT_EQ(ColorToRGB(cl3DLight) & 0xFF000000U, 0U);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
}
