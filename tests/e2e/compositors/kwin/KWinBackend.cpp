/*
 * Runs a program as a child process on KWin, sends it pointer and key events through FakeInput and
 * reads the screen back as screenshots. The backend polls until KWin answers a screenshot and only
 * then creates the fake input; each driver borrows both, so the backend must outlive its drivers.
 * Press, Tap and Hold go through AwaitReady, which learns from the program's protocol log that its
 * window has the focus. That log shares standard error with the program's own messages, so
 * StandardError takes the two apart.
 */
#include "KWinBackend.h"

#include "ProtocolCheck.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/DrawnBox.h"
#include "kit/KeyNames.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <linux/input-event-codes.h>
#include <thread>
#include <wayland-client-protocol.h>

namespace kwin_e2e {

namespace {

// One wheel step, as a mouse's notch reaches KWin.
constexpr double WheelStep = 15;

// libwayland then logs the client's requests and events to standard error, where AwaitEvent looks
// for them; without it AwaitReady could only run into its bound.
kit::ProgramCommand WithProtocolLog(kit::ProgramCommand command) {
    command.Env.Set("WAYLAND_DEBUG", "client");
    return command;
}

// The wheel directions fall to the 0, but Press turns those into axis events and does not ask for
// their code.
std::uint32_t ButtonCode(kit::Button button) {
    switch (button) {
    case kit::Button::Left:
        return BTN_LEFT;
    case kit::Button::Right:
        return BTN_RIGHT;
    case kit::Button::Middle:
        return BTN_MIDDLE;
    case kit::Button::Side:
        return BTN_SIDE;
    case kit::Button::Extra:
        return BTN_EXTRA;
    default:
        return 0;
    }
}

} // namespace

KWinDriver::KWinDriver(FakeInput& input, const KWinScreenshot& screenshot,
                       const kit::ProgramCommand& command, int width, int height)
    : kit::ProcessDriver(WithProtocolLog(command)), input_(input), screenshot_(screenshot),
      width_(width), height_(height) {}

void KWinDriver::AwaitReady() {
    if (ready_) {
        return;
    }
    // The screen cannot tell: KWin keeps showing the last run's pattern 0 after its window has
    // gone, so a press sent then reaches nobody. Only this run's own protocol log says that
    // its window holds the keyboard (KWin gives it to a new full-screen window) and then,
    // after the pointer's motion over it, the pointer.
    AwaitEvent("wl_keyboard", "enter");
    // Logical coordinates, so the scale plays no part: 1920 x 1080 gives (960, 540), inside any
    // full-screen window.
    input_.MoveTo(width_ / 2.0, height_ / 2.0);
    AwaitEvent("wl_pointer", "enter");
    // Later actions of this driver skip both waits; a new run has a new driver and waits again.
    ready_ = true;
}

void KWinDriver::AwaitEvent(const std::string& interface, const std::string& event) {
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        // Looked at on every poll, so a program that dies early is reported at
                        // once with its own messages and not as a timeout.
                        kit::Expect(Process().Running(),
                                    "it ended as it started; standard error: " + StandardError());
                        // Counts over the whole log so far: an event that came before this wait
                        // began satisfies it at once.
                        return compositor_e2e::EventsReceived(Process().StandardError(), interface,
                                                              event) > 0;
                    },
                    kit::StateBound, std::chrono::milliseconds(20)),
                "no " + interface + "." + event + " reached it in " +
                    std::to_string(kit::StateBound.count() / 1000) + " s");
}

void KWinDriver::Press(kit::Button button) {
    AwaitReady();
    switch (button) {
    // Wayland's axis values grow downwards and to the right, so WheelUp sends -15 and WheelDown 15
    // on the vertical axis. A wheel step has no release, unlike the buttons below.
    case kit::Button::WheelUp:
        return input_.Axis(WL_POINTER_AXIS_VERTICAL_SCROLL, -WheelStep);
    case kit::Button::WheelDown:
        return input_.Axis(WL_POINTER_AXIS_VERTICAL_SCROLL, WheelStep);
    case kit::Button::WheelLeft:
        return input_.Axis(WL_POINTER_AXIS_HORIZONTAL_SCROLL, -WheelStep);
    case kit::Button::WheelRight:
        return input_.Axis(WL_POINTER_AXIS_HORIZONTAL_SCROLL, WheelStep);
    default:
        input_.Button(ButtonCode(button), true);
        input_.Button(ButtonCode(button), false);
    }
}

void KWinDriver::DoubleClick(kit::Button button) {
    // Back to back, milliseconds apart: the program's own double-click rule sees a pair.
    Press(button);
    Press(button);
}

void KWinDriver::Tap(const std::vector<kit::Key>& chord) {
    AwaitReady();
    kit::TapEvdevChord(chord, [&](std::uint32_t code, bool pressed) { input_.Key(code, pressed); });
}

// The wait for readiness comes before the key goes down, so it does not count towards the held
// time.
void KWinDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    AwaitReady();
    kit::HoldEvdevKey(key, held,
                      [&](std::uint32_t code, bool pressed) { input_.Key(code, pressed); });
}

// Does not wait for readiness: before the window is up this shows whatever KWin still displays, so
// a caller after a certain picture has to poll.
xharness::Image KWinDriver::Screen() {
    return screenshot_.Capture();
}

std::string KWinDriver::StandardError() {
    return compositor_e2e::BesideTheLog(Process().StandardError());
}

void KWinDriver::AwaitErrorBox() {
    kit::AwaitDrawnBox(*this);
}

void KWinDriver::DismissErrorBox() {
    Tap({"Return"});
    kit::AwaitDrawnBoxGone(*this, "Enter");
}

KWinBackend::KWinBackend(Programs programs, int width, int height, std::string name)
    : programs_(std::move(programs)), width_(width), height_(height), name_(std::move(name)) {
    std::string last;
    // Kept in a variable so that the message below is built after the wait, when last holds the
    // reason of the latest failed try.
    const bool up = xharness::WaitUntil(
        [&] {
            // A throw only means that KWin does not answer yet, so the next poll tries again. The
            // session bus itself is not waited for: screenshot_ connects before this body runs and
            // throws if there is none.
            try {
                (void)screenshot_.Capture();
                return true;
            } catch (const std::runtime_error& error) {
                last = error.what();
                return false;
            }
        },
        kit::StateBound, std::chrono::milliseconds(100));
    kit::Expect(up, "KWin gave no screenshot: " + last);
    // Held by pointer because a plain member would be constructed before the wait above.
    input_ = std::make_unique<FakeInput>();
}

std::unique_ptr<kit::Driver> KWinBackend::Start(kit::Program program) {
    kit::ProgramCommand command;
    command.Program = program == kit::Program::Throwing ? programs_.Throwing : programs_.Veskora;
    return std::make_unique<KWinDriver>(*input_, screenshot_, command, width_, height_);
}

// A virtual KWin without Plasma's shell shows one colour where no window is: the screen from
// before once every window of an earlier run has gone.
xharness::Image KWinBackend::EmptyScreen() {
    // Lives outside the lambda so that the very capture that passed the test is returned, not a
    // later one.
    xharness::Image image;
    const bool empty = xharness::WaitUntil(
        [&] {
            image = screenshot_.Capture();
            return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                               [&](std::uint32_t pixel) { return pixel == image.Pixels.front(); });
        },
        kit::StateBound, std::chrono::milliseconds(50));
    kit::Expect(empty, "KWin's screen without a program never showed one colour only");
    return image;
}

// An empty string means the act can be done; anything else is the reason why not.
std::string KWinBackend::CannotDo(kit::Act act) const {
    switch (act) {
    case kit::Act::Minimize:
        return "a virtual KWin has no Plasma shell's task bar to minimize to and restore from";
    case kit::Act::WindowManagerClose:
        return "a virtual KWin offers no close of a window from outside without its scripting";
    case kit::Act::ErrorBox:
        return programs_.Throwing.empty() ? "no throwing build given" : "";
    default:
        return "";
    }
}

} // namespace kwin_e2e
