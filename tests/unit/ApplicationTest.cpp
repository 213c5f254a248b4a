/*
 * Tests the application object and its message loop against an in-memory window system. The
 * fixture creates a form from a text description, and each test queues events, drains the queue
 * and reads back the windows, pixels and message boxes that resulted. Nothing queued is handled
 * until the drain or Run, which lets a test set up a whole sequence first. The form reaches the
 * tests through a global pointer that is set again for each test.
 */
#include "MemoryApp.h"
#include "forms/Resources.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

class TTestForm;
TTestForm* TestForm = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// A form whose handlers record what reaches them and do what the test asks.
class TTestForm : public TForm {
  public:
    static constexpr std::string_view ClassName = "TTestForm";

    // Compares the global pointer with the object under construction, which shows whether
    // CreateForm stored the address before it ran the constructor.
    explicit TTestForm(TComponent* Owner) : TForm(Owner), SeenSelfInConstructor(TestForm == this) {}

    bool SeenSelfInConstructor;
    bool VisibleDuringShow = true;
    std::vector<Word> Keys;
    int Presses = 0;
    // Lets a test decide what a press does while FormMouseDown stays the registered handler and
    // keeps counting.
    std::function<void(TMouseButton)> OnPress;

    void FormShow(TObject* /*Sender*/) {
        VisibleDuringShow = Application->WindowSystem().ClientSize(Handle).Width == 0;
        Color = clBlue;
    }
    void FormMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int /*X*/,
                       int /*Y*/) {
        // Counted before the hook runs, so a press whose hook throws is still counted.
        ++Presses;
        if (OnPress) {
            OnPress(Button);
        }
    }
    void FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
        Keys.push_back(Key);
        // Posted and not carried out here, so the key handler returns before the window closes.
        PostMessage(Handle, WM_CLOSE, 0, 0);
    }

  protected:
    // The description below names its handlers as text; each name must be registered here with the
    // same spelling to be found.
    void RegisterHandlers(THandlerTable& table) override {
        table.Add("FormShow", this, &TTestForm::FormShow);
        table.Add("FormMouseDown", this, &TTestForm::FormMouseDown);
        table.Add("FormKeyDown", this, &TTestForm::FormKeyDown);
    }
};

// Registered while the program's globals are initialised, so the description is there before the
// first fixture creates a form.
const TResourceRegistration TestFormDescription("TTestForm", R"(object TestForm: TTestForm
  Color = cl3DLight
  WindowState = wsMaximized
  OnShow = FormShow
  OnMouseDown = FormMouseDown
  OnKeyDown = FormKeyDown
end)");

class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest() {
        mem_.App().CreateForm(TestForm);
        // Kept apart from the form so that tests can address the window without going through the
        // global pointer.
        window_ = TestForm->Handle;
    }
    void Show() {
        TestForm->Show();
        // Drains the first paint too, so that later counts of erases start from a settled window.
        mem_.Drain();
    }
    TMemoryApp mem_;
    THandle window_ = NoHandle;
};

} // namespace

// Creation alone applies the description's colour but does not show the window, although the
// description asks for a maximized one.
TEST_F(ApplicationTest, CreateFormNamesTheFormBeforeItsConstructorRunsAndMakesItMain) {
    EXPECT_TRUE(TestForm->SeenSelfInConstructor);
    EXPECT_EQ(mem_.App().MainForm(), TestForm);
    EXPECT_FALSE(mem_.Window(window_).Visible);
    EXPECT_EQ(mem_.Window(window_).Params.Title, "Veskora");
    EXPECT_EQ(mem_.Window(window_).Params.AppId, "veskora");
    EXPECT_EQ(mem_.Window(window_).Background, ColorToRGB(cl3DLight));
}

TEST_F(ApplicationTest, ShowRaisesOnShowBeforeTheWindowIsVisibleAndPaintsOnce) {
    bool visibleInShow = true;
    // Takes the place of FormShow for this test. The colour set here must already be in the first
    // paint, so one erase is enough.
    TestForm->OnShow = [&](TObject*) {
        visibleInShow = mem_.Window(window_).Visible;
        TestForm->Color = clBlue;
    };
    Show();
    EXPECT_FALSE(visibleInShow);
    EXPECT_EQ(mem_.Window(window_).Erases, 1);
    EXPECT_EQ(mem_.Window(window_).Pixels.At(799, 599), clBlue);
}

TEST_F(ApplicationTest, ColourChangesRepaintOnceWhenTheQueueIsEmpty) {
    Show();
    const TColor colours[] = {clRed, clLime, clRed, clWhite};
    int next = 0;
    TestForm->OnPress = [&](TMouseButton) { TestForm->Color = colours[next++]; };
    for (int i = 0; i < 4; ++i) {
        mem_.Press(window_, mbRight);
    }
    mem_.Drain();
    EXPECT_EQ(TestForm->Presses, 4);
    // One erase belongs to Show and one to all four presses together: red, lime and red are
    // overtaken by white before anything is painted.
    EXPECT_EQ(mem_.Window(window_).Erases, 2);
    EXPECT_EQ(mem_.Window(window_).Pixels.At(0, 0), clWhite);

    // The colour it already has changes nothing at all.
    TestForm->OnPress = [&](TMouseButton) { TestForm->Color = clWhite; };
    mem_.Press(window_, mbLeft);
    mem_.Drain();
    EXPECT_EQ(mem_.Window(window_).Erases, 2);
}

TEST_F(ApplicationTest, PlainTabNeverReachesTheFormButEveryOtherKeyDoes) {
    Show();
    // Tab is held back alone and with Shift; with Ctrl or Alt it reaches the form, as do modifier
    // keys on their own.
    const struct {
        Word Key;
        std::uint8_t Shift;
        bool Reaches;
    } cases[] = {
        {VK_TAB, 0, false},    {VK_TAB, ssShift, false},  {VK_TAB, ssCtrl, true},
        {VK_TAB, ssAlt, true}, {VK_SHIFT, ssShift, true}, {VK_ESCAPE, 0, true},
        {VK_F10, 0, true},     {VK_MENU, ssAlt, true},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the size is 1 or 0 for this key alone.
        TestForm->Keys.clear();
        mem_.Key(window_, c.Key, c.Shift);
        mem_.Drain();
        EXPECT_EQ(TestForm->Keys.size(), c.Reaches ? 1U : 0U) << c.Key << "/" << int{c.Shift};
    }
}

TEST_F(ApplicationTest, PostedCloseRunsAfterTheCurrentMessageAndEndsTheLoop) {
    Show();
    TestForm->OnKeyDown = [&](TObject*, Word&, TShiftState) {
        PostMessage(TestForm->Handle, WM_CLOSE, 0, 0);
        // The request only sits in the queue at this point; the application may not end while the
        // handler that posted it is still running.
        EXPECT_FALSE(mem_.App().Terminated());
        TestForm->Color = clRed; // still handled in full
    };
    mem_.Key(window_, 'A');
    mem_.Key(window_, 'B'); // auto-repeat behind it only repeats the request
    mem_.App().Run();       // Run shows again, harmlessly, then loops until the close
    EXPECT_TRUE(mem_.App().Terminated());
    EXPECT_EQ(TColor{TestForm->Color}, clRed);
}

TEST_F(ApplicationTest, SignalsAndSessionEndCloseTheApplication) {
    Show();
    // Carries no window handle, so it is addressed to the application as a whole and must still
    // end it.
    mem_.Send(TEventKind::CloseRequest, NoHandle);
    mem_.Drain();
    EXPECT_TRUE(mem_.App().Terminated());
}

// The report adds a full stop when the message has no closing mark: "boom" becomes "boom." while
// "done!" stays as it is. EAbort is silent, and even a thrown int is caught.
TEST_F(ApplicationTest, ExceptionsInHandlersAreReportedAndTheLoopGoesOn) {
    Show();
    const struct {
        std::function<void()> Throw;
        const char* Stderr;
        const char* Box; // nullptr: no box
    } cases[] = {
        {[] { throw Exception("boom"); }, "Veskora: boom.\n", "boom."},
        {[] { throw Exception("done!"); }, "Veskora: done!\n", "done!"},
        {[] { throw EAbort(); }, "", nullptr},
        {[] { throw std::runtime_error("odd"); }, "Veskora: Unexpected error: odd.\n",
         "Unexpected error: odd."},
        {[] { throw 42; }, "Veskora: Unexpected error.\n", "Unexpected error."},
    };
    for (const auto& c : cases) {
        const std::size_t boxesBefore = mem_.System().Boxes().size();
        const int releasesBefore = mem_.System().CaptureReleases();
        TestForm->OnPress = [&](TMouseButton) { c.Throw(); };
        mem_.Press(window_, mbLeft);
        testing::internal::CaptureStderr();
        mem_.Drain();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Stderr);
        // The mouse capture is let go once for every exception, including the silent one that
        // opens no box.
        EXPECT_EQ(mem_.System().CaptureReleases(), releasesBefore + 1);
        // An assertion that stops the test, because the lines below read the last box and need one
        // to exist.
        ASSERT_EQ(mem_.System().Boxes().size(), boxesBefore + (c.Box != nullptr ? 1 : 0));
        if (c.Box != nullptr) {
            EXPECT_EQ(mem_.System().Boxes().back().Caption, "Veskora");
            EXPECT_EQ(mem_.System().Boxes().back().Text, c.Box);
            EXPECT_EQ(mem_.System().Boxes().back().Owner, window_);
        }
        EXPECT_EQ(mem_.System().OpenBoxes(), 0);
    }
    // Without this the last case's throw would stay in place; the press that follows must be an
    // ordinary one.
    TestForm->OnPress = nullptr;
    const int presses = TestForm->Presses;
    mem_.Press(window_, mbLeft);
    mem_.Drain();
    EXPECT_EQ(TestForm->Presses, presses + 1);
    EXPECT_FALSE(mem_.App().Terminated());
}

TEST_F(ApplicationTest, WhileABoxIsUpTheFormTakesNoInputAndFurtherErrorsOpenNoSecondBox) {
    Show();
    mem_.System().AutoDismissBoxes = false;
    TestForm->OnPress = [&](TMouseButton b) {
        if (b == mbLeft) {
            throw Exception("first");
        }
    };
    // Repainting goes on under the box; an error there only reaches standard error.
    TestForm->OnPaint = [](TObject*) { throw Exception("second"); };
    // Asked for before the box exists, so that its dismissal can be queued along with everything
    // else and the whole sequence runs in one drain.
    const THandle box = mem_.System().PeekNextHandle();
    mem_.Press(window_, mbLeft);
    mem_.Press(window_, mbRight); // dropped: the box is up
    mem_.Key(window_, VK_ESCAPE); // dropped too
    mem_.Send(TEventKind::Paint, window_);
    mem_.Send(TEventKind::BoxDismissed, box);
    mem_.Press(window_, mbRight); // reaches the form again
    testing::internal::CaptureStderr();
    mem_.Drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Veskora: first.\nVeskora: second.\n");
    // The first left press and the right press after the dismissal; the right press in between
    // never arrived.
    EXPECT_EQ(TestForm->Presses, 2);
    EXPECT_TRUE(TestForm->Keys.empty());
    EXPECT_EQ(mem_.System().Boxes().size(), 1U);
    EXPECT_EQ(mem_.System().OpenBoxes(), 0);
    EXPECT_FALSE(mem_.App().Terminated());
}

TEST(Application, RunWithoutAMainFormReturnsAtOnce) {
    TMemoryApp mem;
    mem.App().Run();
    // Having nothing to run is not the same as being closed, so the terminated flag stays unset.
    EXPECT_FALSE(mem.App().Terminated());
}
