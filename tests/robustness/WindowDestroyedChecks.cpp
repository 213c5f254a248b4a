#include "CheckFailure.h"
#include "Desktops.h"
#include "FailureExit.h"
#include "ProgramUnderTest.h"
#include "RobustnessChecks.h"

#include <iostream>

namespace robustness {

namespace {

constexpr auto ExitsWithin = std::chrono::milliseconds(2000);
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
    e2e::Expect(line == Line, "standard error: " + line);
    std::cout << "    standard error: " << line;
}

} // namespace

void AddWindowDestroyedChecks(e2e::CheckTable& table, const Context& context) {
    table.Run("window destroyed by another client, no window manager: status 1, one line",
              [&] { DestroyAndExpectOneLine(context, false); });
    table.Run("window destroyed by another client under openbox: status 1, one line",
              [&] { DestroyAndExpectOneLine(context, true); });
}

} // namespace robustness
