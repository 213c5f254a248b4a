#include "Desktops.h"
#include "ErrorBox.h"
#include "FailureExit.h"
#include "ProgramUnderTest.h"
#include "RobustnessChecks.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/ClientWindows.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <iostream>

namespace robustness {

namespace {

constexpr auto ExitsWithin = kit::ExitBound;
constexpr const char* Line = "Veskora: the window was destroyed by another program.\n";

// As `xdotool windowclose` does it: XDestroyWindow from another client, no question asked.
void DestroyAndExpectOneLine(const Context& context, bool windowManager) {
    xharness::Desktop desktop(Xvfb(640, 480, windowManager));
    e2e::ProgramUnderTest run(desktop, context.Program);
    run.Click(3);
    run.ExpectPattern();
    const std::string before = run.Process().StandardError();
    xcb_destroy_window(desktop.X().Raw(), run.Window());
    desktop.X().Sync();
    const std::string line = ExpectFailureLine(run.Process(), before, ExitsWithin);
    kit::Expect(line == Line, "standard error: " + line);
    std::cout << "    standard error: " << line;
}

// The box is not the program: with it gone the program goes on as after a dismissal.
void DestroyBoxAndExpectItGoesOn(const Context& context, bool windowManager) {
    xharness::Desktop desktop(Xvfb(640, 480, windowManager));
    e2e::ProgramUnderTest run(desktop, context.ThrowingProgram);
    run.Click(3); // steps to 1, then throws
    const auto box = e2e::WaitForTransient(desktop.X(), run.Window(), kit::StateBound);
    kit::Expect(box.has_value(), "no error box; standard error: " + run.Process().StandardError());
    // A window manager's frame outlives its client until the manager has seen it go; a press
    // before that would land on the frame.
    const xcb_window_t frame = xharness::TopLevelAncestor(desktop.X(), *box);
    xcb_destroy_window(desktop.X().Raw(), *box);
    desktop.X().Sync();
    kit::Expect(
        xharness::WaitUntil([&] { return !desktop.X().IsViewable(frame); }, kit::StateBound),
        "the box's frame is still up after the box was destroyed");
    run.Click(1);
    run.ExpectPattern();
    kit::Expect(run.Process().Running(), "the program ended");
    // A window manager hands the focus back in its own time; keys only count once it has.
    kit::Expect(xharness::WaitUntil([&] { return desktop.X().InputFocus() == run.Window(); },
                                    kit::StateBound),
                "the window did not get the focus back");
    desktop.Keyboard().Tap(XK_Escape);
    run.ExpectCleanExit(ExitsWithin);
}

} // namespace

void AddWindowDestroyedChecks(kit::CheckTable& table, const Context& context) {
    table.Run("window destroyed by another client, no window manager: status 1, one line",
              [&] { DestroyAndExpectOneLine(context, false); });
    table.Run("window destroyed by another client under openbox: status 1, one line",
              [&] { DestroyAndExpectOneLine(context, true); });
    table.Run("error box destroyed by another client, no window manager: presses step again",
              [&] { DestroyBoxAndExpectItGoesOn(context, false); });
    table.Run("error box destroyed by another client under openbox: presses step again",
              [&] { DestroyBoxAndExpectItGoesOn(context, true); });
}

} // namespace robustness
