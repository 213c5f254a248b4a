#include "Bounds.h"
#include "CheckFailure.h"
#include "Checks.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace e2e {

namespace {

constexpr auto Within = StateBound;

// Another client's window in a corner of the screen, with the keyboard focus given to it as
// a kiosk's launcher or a terminal would have it.
class OtherWindow {
  public:
    explicit OtherWindow(xharness::Desktop& desktop) : x_(desktop.X()) {
        auto* c = x_.Raw();
        window_ = xcb_generate_id(c);
        const std::array<std::uint32_t, 1> values{x_.Screen()->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, x_.Root(), 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          values.data());
        xcb_map_window(c, window_);
        Expect(xharness::WaitUntil([&] { return x_.IsViewable(window_); }, Within),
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
        xcb_set_input_focus(x_.Raw(), XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        x_.Sync();
        Expect(x_.InputFocus() == window_, "the other window did not get the focus");
    }

  private:
    xharness::Connection& x_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

std::string FocusName(const xharness::Connection& x, xcb_window_t window) {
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
    Expect(xharness::WaitUntil([&] { return x.InputFocus() == window; }, Within),
           "the window (" + std::to_string(window) + ") has no focus " + when + "; it is on " +
               FocusName(x, x.InputFocus()));
}

void ExpectEscCloses(xharness::Desktop& desktop, ProgramUnderTest& run) {
    desktop.Keyboard().Tap(XK_Escape);
    run.ExpectCleanExit();
}

// Client messages to the root, as a window manager receives them, seen from a connection of
// our own that listens there.
class RootMessages {
  public:
    explicit RootMessages(xharness::Desktop& desktop) : x_(desktop.Server().Display()) {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_.Raw(), x_.Root(), XCB_CW_EVENT_MASK, &mask);
        x_.Sync();
        type_ = x_.Atom("_NET_ACTIVE_WINDOW");
    }

    // The first _NET_ACTIVE_WINDOW request for window within timeout.
    std::optional<xcb_client_message_event_t> WaitForActivation(xcb_window_t window) {
        std::optional<xcb_client_message_event_t> found;
        xharness::WaitUntil(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(x_.Raw())) {
                    const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(
                        event, &std::free);
                    if ((event->response_type & 0x7FU) != XCB_CLIENT_MESSAGE) {
                        continue;
                    }
                    const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (message.type == type_ && message.window == window && !found) {
                        found = message;
                    }
                }
                return found.has_value();
            },
            Within);
        return found;
    }

  private:
    xharness::Connection x_;
    xcb_atom_t type_ = XCB_ATOM_NONE;
};

} // namespace

void AddActivationRequestCheck(CheckTable& table, xharness::Desktop& desktop,
                               const SuiteContext& context) {
    table.Run("asks the window manager for the focus: _NET_ACTIVE_WINDOW from an application, "
              "with a time",
              [&] {
                  RootMessages messages(desktop);
                  ProgramUnderTest run(desktop, context.Program);
                  const auto request = messages.WaitForActivation(run.Window());
                  Expect(request.has_value(), "no _NET_ACTIVE_WINDOW request");
                  Expect(request->format == 32 && request->data.data32[0] == 1 &&
                             request->data.data32[1] != XCB_CURRENT_TIME,
                         "the request says source " + std::to_string(request->data.data32[0]) +
                             ", time " + std::to_string(request->data.data32[1]));
              });
}

void AddFocusChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context) {
    table.Run("takes the focus from another window once shown, and Esc closes it", [&] {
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
        Expect(box.has_value(), "no error box; standard error: " + run.Process().StandardError());
        Expect(xharness::WaitUntil([&] { return desktop.X().InputFocus() == *box; }, Within),
               "the box never got the keyboard focus");
        desktop.Keyboard().Tap(XK_Return);
        Expect(
            xharness::WaitUntil([&] { return NoTransientLeft(desktop.X(), run.Window()); }, Within),
            "the box is still up after Enter");
        ExpectFocusOn(desktop, run, "after the box went");
        ExpectEscCloses(desktop, run);
    });
}

} // namespace e2e
