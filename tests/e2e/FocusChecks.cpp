/*
 * Checks which window holds the X keyboard focus around a run of the program: after a start with
 * another client focused, after a press that follows a loss of the focus, and while and after an
 * error box is up. Each check starts a run of its own, waits for the expected picture, brings
 * about the change of focus and then polls the server until the focus is where it belongs. Each
 * ends with Esc, which the server delivers to the focused window, so the clean exit also shows
 * that keys really arrive there.
 */
#include "Checks.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <array>

namespace e2e {

namespace {

constexpr auto Within = kit::StateBound;

// Another client's window in a corner of the screen, with the keyboard focus given to it as
// a kiosk's launcher or a terminal would have it.
class OtherWindow {
  public:
    explicit OtherWindow(xharness::Desktop& desktop) : x_(desktop.X()) {
        auto* c = x_.Raw();
        window_ = xcb_generate_id(c);
        // One value for the one bit set in the mask; more attributes would need their values here
        // in ascending order of their mask bits.
        const std::array<std::uint32_t, 1> values{x_.Screen()->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, x_.Root(), 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          values.data());
        xcb_map_window(c, window_);
        // X refuses to focus a window that is not yet viewable (a Match error), so the map has to
        // take effect before TakeFocus.
        kit::Expect(xharness::WaitUntil([&] { return x_.IsViewable(window_); }, Within),
                    "the other window never became viewable");
        TakeFocus();
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    ~OtherWindow() {
        xcb_destroy_window(x_.Raw(), window_);
        x_.Sync();
    }

    void TakeFocus() {
        // PointerRoot is the revert-to value: if the window is destroyed while it holds the focus,
        // the focus falls back to PointerRoot and not to none.
        xcb_set_input_focus(x_.Raw(), XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        x_.Sync();
        kit::Expect(x_.InputFocus() == window_, "the other window did not get the focus");
    }

  private:
    xharness::Connection& x_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

std::string FocusName(const xharness::Connection& x, xcb_window_t window) {
    // None (0) and PointerRoot (1) are special values in a focus reply, not window ids, so they
    // are sorted out before the number is printed as a window.
    switch (window) {
    case XCB_NONE:
        return "none";
    case XCB_INPUT_FOCUS_POINTER_ROOT:
        return "PointerRoot";
    default:
        return window == x.Root() ? "the root window" : "window " + std::to_string(window);
    }
}

void ExpectFocusOn(xharness::Desktop& desktop, ProgramUnderTest& run, const std::string& when) {
    const auto& x = desktop.X();
    const xcb_window_t window = run.Window();
    kit::Expect(xharness::WaitUntil([&] { return x.InputFocus() == window; }, Within),
                "the window (" + std::to_string(window) + ") has no focus " + when + "; it is on " +
                    FocusName(x, x.InputFocus()));
}

void ExpectEscCloses(xharness::Desktop& desktop, ProgramUnderTest& run) {
    desktop.Keyboard().Tap(XK_Escape);
    run.ExpectCleanExit();
}

} // namespace

void AddFocusChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context) {
    table.Run("takes the focus from another window once shown, and Esc closes it", [&] {
        // Declared before the run, so it holds the focus when the program starts and is destroyed
        // only after the run.
        const OtherWindow other(desktop);
        ProgramUnderTest run(desktop, context.Program);
        run.ExpectPattern();
        run.ReadyForInput();
        ExpectFocusOn(desktop, run, "once it was shown");
        ExpectEscCloses(desktop, run);
    });
    table.Run("a press steps and takes the focus back from another window; Esc closes it", [&] {
        OtherWindow other(desktop);
        ProgramUnderTest run(desktop, context.Program);
        run.ExpectPattern();
        run.ReadyForInput();
        // Taken only once the program is ready: earlier, the focus that the program takes at
        // start-up could arrive later and pass for the effect of the press.
        other.TakeFocus();
        run.Click(3);
        run.ExpectPattern();
        ExpectFocusOn(desktop, run, "after the press");
        ExpectEscCloses(desktop, run);
    });
    table.Run("the error box takes the focus; once it goes, the window has it again", [&] {
        ProgramUnderTest run(desktop, context.ThrowingProgram);
        run.ExpectPattern();
        run.Click(3); // steps to 1, then throws
        const auto box = WaitForTransient(desktop.X(), run.Window(), Within);
        kit::Expect(box.has_value(),
                    "no error box; standard error: " + run.Process().StandardError());
        // Enter goes to whichever window has the focus, and on the main window it would close the
        // program, so it is held back until the box has the focus.
        kit::Expect(xharness::WaitUntil([&] { return desktop.X().InputFocus() == *box; }, Within),
                    "the box never got the keyboard focus");
        desktop.Keyboard().Tap(XK_Return);
        kit::Expect(
            xharness::WaitUntil([&] { return NoTransientLeft(desktop.X(), run.Window()); }, Within),
            "the box is still up after Enter");
        ExpectFocusOn(desktop, run, "after the box went");
        ExpectEscCloses(desktop, run);
    });
}

} // namespace e2e
