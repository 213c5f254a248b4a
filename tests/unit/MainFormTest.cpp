/*
 * Drives the real main form on an in-memory screen and checks its properties, pixels, erase counts
 * and termination. TShownForm1 creates and shows the form, then drains the messages, so a test
 * starts from a finished first frame; presses and keys follow, with another drain before the
 * result is read. Pictures are compared with the tests' own oracle or with positions written out
 * by hand.
 */
#include "ExpectedPatterns.h"
#include "FrmMainUnit1.h"
#include "MemoryApp.h"
#include "oracle/ExpectedScreen.h"
#include "patterns/Patterns.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace forms;

namespace {

// The test window on an in-memory screen, shown as Run would show it.
class TShownForm1 {
  public:
    explicit TShownForm1(TSize screen) : mem_(screen) {
        // CreateForm sets the global Form1, so the handle can be read only after this call.
        mem_.App().CreateForm(Form1);
        window_ = Form1->Handle;
        Form1->Show();
        mem_.Drain();
    }
    TMemoryApp& Mem() { return mem_; }
    [[nodiscard]] THandle Window() const { return window_; }
    memory::TMemoryTarget& Pixels() { return mem_.Window(window_).Pixels; }
    void Press(TMouseButton b, int times = 1) {
        for (int i = 0; i < times; ++i) {
            mem_.Press(window_, b);
        }
        mem_.Drain();
    }

  private:
    TMemoryApp mem_;
    THandle window_ = NoHandle;
};

// Nothing when the window shows exactly the tests' own picture of pattern; else where not.
std::optional<std::string> Mismatch(TShownForm1& f, TSize s, int pattern) {
    const oracle::ExpectedScreen expected(pattern, s.Width, s.Height, oracle::ColorWords());
    return expected.Mismatch(s.Width, s.Height, f.Pixels().Pixels());
}

} // namespace

TEST(MainForm, DescriptionBuildsAHiddenMaximizedBorderlessWindow) {
    // Uses TMemoryApp directly because TShownForm1 would already have shown the window, and this
    // test needs it hidden.
    TMemoryApp mem;
    mem.App().CreateForm(Form1);
    EXPECT_EQ(Form1->Name, "Form1");
    EXPECT_EQ(Form1->Left, 249);
    EXPECT_EQ(Form1->Top, 123);
    EXPECT_EQ(Form1->ClientWidth, 362);
    EXPECT_EQ(Form1->ClientHeight, 245);
    EXPECT_EQ(Form1->BorderStyle, bsNone);
    EXPECT_EQ(Form1->BorderIcons, 0);
    EXPECT_EQ(Form1->WindowState, wsMaximized);
    EXPECT_EQ(Form1->Font->Name, "ＭＳ Ｐゴシック");
    EXPECT_EQ(TColor{Form1->Color}, cl3DLight);
    const auto& window = mem.Window(Form1->Handle);
    EXPECT_FALSE(window.Visible);
    // The bounds keep the design size, right 611 and bottom 368, even though the window is also
    // flagged as maximized.
    EXPECT_EQ(window.Params.Bounds, (TRect{249, 123, 249 + 362, 123 + 245}));
    EXPECT_TRUE(window.Params.Maximized);
}

TEST(MainForm, FirstFrameIsPatternZeroAndTheDesignColourIsNeverErased) {
    TShownForm1 f({64, 48});
    EXPECT_TRUE(f.Mem().Window(f.Window()).Visible);
    // A single erase means the first frame came straight in the pattern colour; erasing with
    // cl3DLight beforehand would have made it two.
    EXPECT_EQ(f.Mem().Window(f.Window()).Erases, 1);
    for (const TColor px : f.Pixels().Pixels()) {
        ASSERT_EQ(px, clBlue);
    }
}

TEST(MainForm, PressesStepThroughEveryPatternAndClampedPressesRepaintNothing) {
    TShownForm1 f({64, 48});
    auto erases = [&] { return f.Mem().Window(f.Window()).Erases; };
    f.Press(mbLeft); // on 0
    f.Press(mbMiddle);
    // Still the one erase of the first frame: Left cannot go below 0 and Middle does not step.
    EXPECT_EQ(erases(), 1);
    for (int i = 1; i < patterns::PatternCount; ++i) {
        f.Press(mbRight);
        EXPECT_EQ(patterns::PatternIndex, i);
        // At 64x48 the grid lines fall every 8 columns and every 6 rows, so (31, 31) lies between
        // them and shows the background on patterns 13 and 14 too.
        EXPECT_EQ(f.Pixels().At(31, 31), ExpectedPatternWords.at(static_cast<std::size_t>(i)));
    }
    const int atEnd = erases();
    f.Press(mbRight); // on 14
    f.Press(mbMiddle);
    EXPECT_EQ(erases(), atEnd);
    // From 14 two steps back give 12.
    f.Press(mbLeft, 2); // a double click is two presses
    EXPECT_EQ(patterns::PatternIndex, 12);
}

TEST(MainForm, GridScreensMatchTheRulesPixelForPixel) {
    const TSize sizes[] = {{800, 600}, {900, 650}, {5, 3}, {8, 9}};
    for (const TSize size : sizes) {
        // Built inside the loop so that each form is gone before the next one takes over the
        // global Form1.
        TShownForm1 f(size);
        f.Press(mbRight, 13);
        EXPECT_EQ(Mismatch(f, size, 13), std::nullopt);
        f.Press(mbRight);
        EXPECT_EQ(Mismatch(f, size, 14), std::nullopt);
        f.Press(mbLeft, 2);
        // Pattern 12 has no grid, so one leftover line pixel from 14 would fail here.
        for (const TColor px : f.Pixels().Pixels()) {
            ASSERT_EQ(px, ExpectedPatternWords[12]);
        }
    }
}

TEST(MainForm, GridLinesFallWhereTheExamplesPutThem) {
    TShownForm1 f({900, 650});
    f.Press(mbRight, 13);
    std::vector<int> columns;
    for (int x = 0; x < 900; ++x) {
        if (f.Pixels().At(x, 40) == clWhite) {
            columns.push_back(x);
        }
    }
    // 900 div 8 is 112, giving lines from 0 to 896; 899 is the closing line on the last column.
    // Row 40 lies between the horizontal lines at 0 and 81, so only vertical ones are picked up.
    EXPECT_EQ(columns, (std::vector<int>{0, 112, 224, 336, 448, 560, 672, 784, 896, 899}));
    std::vector<int> rows;
    for (int y = 0; y < 650; ++y) {
        if (f.Pixels().At(40, y) == clWhite) {
            rows.push_back(y);
        }
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 81, 162, 243, 324, 405, 486, 567, 648, 649}));
    EXPECT_EQ(f.Pixels().At(899, 649), clWhite);
}

TEST(MainForm, APartialRepaintRedrawsTheGridInsideItsArea) {
    TShownForm1 f({800, 600});
    f.Press(mbRight, 14);
    // The area spans the crossing of column 100 and row 75, so both lines must come back black and
    // the point beside them white.
    f.Mem().System().Erase(f.Window(), {95, 70, 105, 80});
    f.Mem().Drain();
    EXPECT_EQ(f.Pixels().At(100, 72), clBlack);
    EXPECT_EQ(f.Pixels().At(97, 75), clBlack);
    EXPECT_EQ(f.Pixels().At(97, 72), clWhite);
}

TEST(MainForm, AnyKeyButAPlainTabClosesAfterTheKeyIsHandled) {
    // Shift leaves Tab plain, while Ctrl makes it a closing key; the Shift key pressed by itself
    // closes as well.
    const struct {
        Word Key;
        std::uint8_t Shift;
        bool Closes;
    } cases[] = {{VK_TAB, 0, false},     {VK_TAB, ssShift, false}, {VK_SHIFT, ssShift, true},
                 {VK_TAB, ssCtrl, true}, {VK_ESCAPE, 0, true},     {VK_F1, 0, true},
                 {'A', 0, true}};
    for (const auto& c : cases) {
        TShownForm1 f({16, 16});
        f.Mem().Key(f.Window(), c.Key, c.Shift);
        f.Mem().Drain();
        EXPECT_EQ(f.Mem().App().Terminated(), c.Closes) << c.Key << "/" << int{c.Shift};
    }
}
