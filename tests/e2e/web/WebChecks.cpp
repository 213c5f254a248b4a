#include "WebChecks.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Run.h"
#include "oracle/ExpectedScreen.h"
#include "oracle/Patterns.h"
#include "xharness/Wait.h"

#include <memory>

namespace web_e2e {

namespace {

constexpr auto Poll = std::chrono::milliseconds(50);

// A run whose driver stays reachable as the browser's own.
struct WebRun {
    explicit WebRun(WebBackend& backend, kit::Program program = kit::Program::Veskora)
        : driver(backend.StartPage(program).release()), run(std::unique_ptr<kit::Driver>(driver)) {
        run.AwaitStart();
    }
    WebDriver* driver;
    kit::Run run;
};

// The natural first click, left on screen 0, enters full screen and leaves it blue.
void FirstPressEntersFullScreen(WebBackend& backend) {
    WebRun page(backend);
    kit::Expect(!page.driver->State().FullScreen, "the page was in full screen before a press");
    page.run.Press(kit::Button::Left);
    kit::Expect(
        xharness::WaitUntil([&] { return page.driver->State().FullScreen; }, kit::StateBound, Poll),
        "a left press did not take the page to full screen");
    (void)page.run.ExpectPattern();
    page.run.Press(kit::Button::Right);
    (void)page.run.ExpectPattern();
}

// Leaving full screen by the browser's own means does not end the test: the screen is
// drawn at the window's size, and the next press asks again.
void BrowserLeavesFullScreen(WebBackend& backend) {
    WebRun page(backend);
    page.run.Press(kit::Button::Left);
    kit::Expect(
        xharness::WaitUntil([&] { return page.driver->State().FullScreen; }, kit::StateBound, Poll),
        "a left press did not take the page to full screen");
    page.run.StepTo(13);
    page.driver->LeaveFullScreen();
    page.run.ExpectRunning("the browser's exit from full screen");
    (void)page.run.ExpectPattern();
    page.run.Press(kit::Button::Left);
    kit::Expect(
        xharness::WaitUntil([&] { return page.driver->State().FullScreen; }, kit::StateBound, Poll),
        "the next press did not ask for full screen again");
    (void)page.run.ExpectPattern();
}

// The side buttons neither step nor take the tab back to the page before it (there is one:
// the screen from before), nor forward.
void SideButtonsStayOnPage(WebBackend& backend) {
    WebRun page(backend);
    page.run.StepTo(2);
    page.run.Press(kit::Button::Side);
    page.run.Press(kit::Button::Extra);
    page.run.Press(kit::Button::Right);
    (void)page.run.ExpectPattern();
    kit::Expect(page.driver->State().Running, "the page went away after the side buttons");
}

// The right press's context menu is the browser's default, prevented: a right press steps
// and the page keeps every later press (a menu up would take the next one).
void NoContextMenu(WebBackend& backend) {
    WebRun page(backend);
    for (int i = 0; i < 3; ++i) {
        page.run.Press(kit::Button::Right);
        (void)page.run.ExpectPattern();
    }
    kit::Expect(page.driver->State().MenusAllowed == 0,
                "a context menu event was left to the browser");
}

// Whenever the box changes (a resize, a phone turned) the screen is drawn again whole at
// the new size, the grid by the grid rule of that size.
void ResizeRedrawsGrid(WebBackend& backend) {
    const auto& setup = backend.Setup();
    WebRun page(backend);
    page.run.StepTo(13);
    page.driver->Resize(setup.Width - 101, setup.Height - 37);
    (void)page.run.ExpectPattern();
    page.driver->Resize(setup.Height, setup.Width); // turned
    (void)page.run.ExpectPattern();
    page.driver->Resize(setup.Width, setup.Height);
    page.run.Press(kit::Button::Right);
    (void)page.run.ExpectPattern();
}

// After a closing key the tab closes or shows the end page: none of the fifteen screens, and
// no press changes that.
void EndPageStays(WebBackend& backend) {
    WebRun page(backend);
    page.run.StepTo(3);
    page.run.Drive().Tap({"q"});
    page.run.ExpectEnd(0, "q");
    if (page.driver->State().Closed) {
        return; // the browser let the page close its tab
    }
    for (const auto button : {kit::Button::Right, kit::Button::Left, kit::Button::Right}) {
        page.driver->Press(button);
    }
    const auto image = page.run.Drive().Screen();
    for (int pattern = 0; pattern <= oracle::LastPattern; ++pattern) {
        const oracle::ExpectedScreen screen(pattern, image.Width(), image.Height(),
                                            kit::CodingOf(image.Format));
        kit::Expect(kit::Mismatch(screen, image).has_value(),
                    "the end page shows pattern " + std::to_string(pattern));
    }
    const auto state = page.driver->State();
    kit::Expect(!state.End.empty() && state.Body.find("ended") != std::string::npos,
                "the end page is not up after presses: " + state.Body);
}

// The screen is kept awake while a pattern shows, and let sleep again at the end.
void KeptAwake(WebBackend& backend) {
    WebRun page(backend);
    PageState last;
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        last = page.driver->State();
                        return last.Awake == "yes";
                    },
                    kit::StateBound, Poll),
                "no screen wake lock while the pattern shows: " + last.Awake);
    page.run.Drive().Tap({"Escape"});
    page.run.ExpectEnd(0, "Esc");
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        last = page.driver->State();
                        return last.Closed || last.Awake.empty();
                    },
                    kit::StateBound, Poll),
                "the wake lock was kept after the end");
}

// A touch screen has no right button: a tap on the right half steps forward, on the left
// half back, each once.
void TouchHalves(WebBackend& backend) {
    WebRun page(backend);
    for (const double across : {0.75, 0.9, 0.25, 0.6}) {
        page.driver->Touch(across);
        const auto step = across >= 0.5 ? oracle::Step::Forward : oracle::Step::Back;
        page.run.SetPattern(oracle::Stepped(page.run.Pattern(), step));
        (void)page.run.ExpectPattern();
    }
}

} // namespace

void AddWebChecks(kit::CheckTable& table, WebBackend& backend) {
    table.Run("the first press, left on screen 0, enters full screen and stays blue",
              [&] { FirstPressEntersFullScreen(backend); });
    if (backend.IsFirefox()) {
        table.Run("Esc in full screen (the browser's own) leaves full screen, not the test",
                  [&] { BrowserLeavesFullScreen(backend); });
    } else {
        table.Run("the browser's own exit from full screen (its window made normal) ends full "
                  "screen, not the test",
                  [&] { BrowserLeavesFullScreen(backend); });
        table.NotChecked("Esc itself in full screen",
                         "DevTools keys (Input.dispatchKeyEvent) go to the page, which ends on "
                         "them; Chromium's own Esc handling is never reached");
    }
    table.Run("no context menu: right presses step, each one", [&] { NoContextMenu(backend); });
    if (backend.IsFirefox()) {
        table.NotChecked("the side buttons keep the page",
                         "Firefox over WebDriver BiDi sends no side buttons");
    } else {
        table.Run("the side buttons keep the page, neither back nor forward",
                  [&] { SideButtonsStayOnPage(backend); });
    }
    table.Run("a resize and a turn redraw the grid at the new size",
              [&] { ResizeRedrawsGrid(backend); });
    table.Run("a closing key leaves the end page, which no press changes",
              [&] { EndPageStays(backend); });
    table.Run("the screen kept awake while a pattern shows, released at the end",
              [&] { KeptAwake(backend); });
    table.Run("a tap on the right half steps forward, on the left half back",
              [&] { TouchHalves(backend); });
}

} // namespace web_e2e
