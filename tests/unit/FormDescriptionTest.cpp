/*
 * Feeds form descriptions through ParseFormDescription and ApplyFormDescription to a small probe
 * form, then reads back the form or the error. One test sets integers, strings, sets, named
 * constants and handlers in a single description and checks what arrived. The other runs through
 * faulty texts and compares the whole exception message, line number included.
 */
#include "forms/FormDescription.h"

#include "forms/Application.h"
#include "forms/memory/MemoryWindowSystem.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

// The two handlers differ in signature, so a description can name one that exists but does not fit
// the event.
class TProbeForm : public TForm {
  public:
    using TForm::TForm;
    int Shown = 0;
    void Show(TObject* /*Sender*/) { ++Shown; }
    void Mouse(TObject* /*Sender*/, TMouseButton /*B*/, TShiftState /*S*/, int /*X*/, int /*Y*/) {}
    void Apply(std::string_view text) {
        THandlerTable table;
        // Only names added to this table can be bound: Hide is not among them, so OnShow = Hide
        // must fail as unknown.
        table.Add("Show", this, &TProbeForm::Show);
        table.Add("Mouse", this, &TProbeForm::Mouse);
        ApplyFormDescription(*this, "TProbe", ParseFormDescription(text), table);
    }
};

class FormDescriptionTest : public ::testing::Test {
  protected:
    // Must stay declared before form_, which takes its address: members are built in this order
    // and destroyed in reverse.
    TApplication app_{[] { return std::make_unique<memory::TMemoryWindowSystem>(); }};
    TProbeForm form_{&app_};
};

} // namespace

TEST_F(FormDescriptionTest, AppliesEveryKindOfValue) {
    form_.Apply(R"(// a comment
object Probe: TProbe
  Left = -249
  ClientWidth = 362
  Caption = 'It''s'#12354
  BorderIcons = [biSystemMenu, biHelp]
  BorderStyle = bsNone
  Color = cl3DLight
  Font.Style = []
  Font.Name = 'ＭＳ Ｐゴシック'
  OldCreateOrder = True
  WindowState = wsMaximized
  OnShow = Show
  OnMouseDown = Mouse
end
)");
    EXPECT_EQ(form_.Name, "Probe");
    EXPECT_EQ(form_.Left, -249);
    EXPECT_EQ(form_.ClientWidth, 362);
    // A doubled quote stands for one quote, and #12354 is code point U+3042, which takes three
    // bytes in UTF-8.
    EXPECT_EQ(form_.Caption, "It's\xE3\x81\x82");
    EXPECT_EQ(form_.BorderIcons, biSystemMenu | biHelp);
    EXPECT_EQ(form_.BorderStyle, bsNone);
    EXPECT_EQ(TColor{form_.Color}, cl3DLight);
    EXPECT_EQ(form_.Font->Style, 0);
    EXPECT_EQ(form_.Font->Name, "ＭＳ Ｐゴシック");
    EXPECT_TRUE(form_.OldCreateOrder);
    EXPECT_EQ(form_.WindowState, wsMaximized);
    // Ends the test here if nothing was bound, since the next line calls the handler.
    ASSERT_TRUE(form_.OnShow);
    form_.OnShow(&form_);
    EXPECT_EQ(form_.Shown, 1);
    EXPECT_TRUE(form_.OnMouseDown);
}

TEST_F(FormDescriptionTest, BrokenDescriptionsNameTheLineAndTheFault) {
    // Lines count from 1, and a missing end is reported at the last line with text: 2 for the row
    // whose text finishes with a newline.
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "line 1: expected \"object Name: TClass\""},
        {"object Probe TProbe\nend", "line 1: expected \"object Name: TClass\""},
        {"object Probe: TOther\nend", "line 1: describes TOther, not TProbe"},
        {"object Probe: TProbe\n  Left = 1\n", "line 2: missing \"end\""},
        {"object Probe: TProbe\n\n  Left 1\nend", "line 3: expected \"Property = Value\""},
        {"object Probe: TProbe\n  Colour = clRed\nend", "line 2: unknown property \"Colour\""},
        {"object Probe: TProbe\n  Color = clPink\nend", "line 2: Color: unknown value \"clPink\""},
        {"object Probe: TProbe\n  Left = 'x'\nend", "line 2: Left: expected an integer"},
        {"object Probe: TProbe\n  Left = 99999999999\nend", "line 2: Left: integer out of range"},
        {"object Probe: TProbe\n  Caption = 'open\nend", "line 2: bad value for Caption"},
        {"object Probe: TProbe\n  BorderIcons = [biHelp,]\nend",
         "line 2: bad value for BorderIcons"},
        {"object Probe: TProbe\n  BorderIcons = [biWhat]\nend",
         "line 2: BorderIcons: unknown value \"biWhat\""},
        {"object Probe: TProbe\n  OnShow = Hide\nend", "line 2: OnShow: unknown handler \"Hide\""},
        {"object Probe: TProbe\n  OnShow = Mouse\nend",
         "line 2: OnShow: handler \"Mouse\" does not fit this event"},
        {"object Probe: TProbe\nend\n  Left = 1", "line 3: text after \"end\""},
    };
    // clang-tidy 14 takes this range-for for a decay of the array.
    for (const auto& c : cases) { // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay)
        try {
            form_.Apply(c.Text);
            // Does not end the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("form description, ") + c.Message) << c.Text;
        }
    }
}
