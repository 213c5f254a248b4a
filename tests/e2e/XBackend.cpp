/*
 * Lets the shared checks drive the program on an X desktop. XBackend starts a program and hands
 * back an XDriver, which finds that process's window, remembers it, and sends presses and keys
 * through the desktop's pointer and keyboard. Input first goes through AwaitReady, which waits
 * until the window is drawn and, where needed, focused, then sets a flag so that later input skips
 * the wait. Minimizing and dismissing the error box clear that flag, because both move the focus
 * away from the window.
 */
#include "XBackend.h"

#include "ErrorBox.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/KeyNames.h"
#include "xharness/ClientWindows.h"
#include "xharness/Monitors.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>

namespace e2e {

namespace {

constexpr std::uint32_t IconicState = 3;
// In the window manager hints, source 2 marks a request as the user's own, made through a pager or
// task bar. Window managers may hold back an ordinary application's request to be activated.
constexpr std::uint32_t SourcePager = 2;

// A held key repeats only when repeat is on both for the keyboard and for that key.
bool AutoRepeatOn(xharness::Desktop& desktop, std::uint32_t keysym) {
    auto* c = desktop.X().Raw();
    auto* control = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    const unsigned code = desktop.Keyboard().KeycodeOf(keysym);
    // auto_repeats is a bitmap with one bit per keycode: keycode 38 is bit 6 of byte 4.
    const bool on = control != nullptr && control->global_auto_repeat != 0 &&
                    (control->auto_repeats[code / CHAR_BIT] & (1U << (code % CHAR_BIT))) != 0;
    // The caller owns an xcb reply; free accepts the null of a failed request.
    std::free(control);
    return on;
}

// A strip across the middle shows only the root: the window left the screen.
bool ShowsOnlyRoot(xharness::Desktop& desktop, const xharness::Rectangle& monitor) {
    const xharness::Rectangle strip{monitor.X, monitor.Y + monitor.Height / 2, monitor.Width, 1};
    const auto pixels = desktop.X().GetImage(strip).Pixels;
    return std::all_of(pixels.begin(), pixels.end(),
                       [&](std::uint32_t pixel) { return pixel == desktop.RootPixel(); });
}

} // namespace

// Buttons 4 to 7 are the wheel directions in X, which is why the side buttons start at 8.
int XButtonOf(kit::Button button) {
    switch (button) {
    case kit::Button::Left:
        return 1;
    case kit::Button::Middle:
        return 2;
    case kit::Button::Right:
        return 3;
    case kit::Button::WheelUp:
        return 4;
    case kit::Button::WheelDown:
        return 5;
    case kit::Button::WheelLeft:
        return 6;
    case kit::Button::WheelRight:
        return 7;
    case kit::Button::Side:
        return 8;
    case kit::Button::Extra:
        return 9;
    }
    // Reached only by a value outside the enumerators; it then counts as the middle button.
    return 2;
}

// Searches XButtonOf instead of keeping a second table, so the two cannot disagree. A new button
// must be added to this list too, or its number ends in the exception.
kit::Button ButtonOfX(int xButton) {
    for (const auto button : {kit::Button::Left, kit::Button::Middle, kit::Button::Right,
                              kit::Button::WheelUp, kit::Button::WheelDown, kit::Button::WheelLeft,
                              kit::Button::WheelRight, kit::Button::Side, kit::Button::Extra}) {
        if (XButtonOf(button) == xButton) {
            return button;
        }
    }
    throw std::invalid_argument("no X button " + std::to_string(xButton));
}

// The primary monitor is read once, here; a driver does not follow a later change of the outputs.
XDriver::XDriver(xharness::Desktop& desktop, const kit::ProgramCommand& command,
                 std::string instance)
    : XDriver(desktop, xharness::PrimaryArea(desktop.X()), command, std::move(instance)) {}

XDriver::XDriver(xharness::Desktop& desktop, xharness::Rectangle monitor,
                 const kit::ProgramCommand& command, std::string instance)
    : kit::ProcessDriver(command), desktop_(desktop), monitor_(monitor),
      instance_(std::move(instance)) {}

// The class alone could name the last run's window, which the server may not yet have taken
// down when this run looks: the window must be this run's own process's.
bool XDriver::IsProgramWindow(xcb_window_t window) {
    auto& x = desktop_.X();
    const auto pid = x.GetProperty(window, "_NET_WM_PID");
    const std::vector<std::uint32_t> own{static_cast<std::uint32_t>(Process().Pid())};
    return pid && pid->Words() == own && x.IsViewable(window);
}

// Polls for the window on first use, then returns the stored id. Minimize and Restore rely on
// that: a minimized window is not viewable, so a fresh search would not find it.
xcb_window_t XDriver::Window() {
    if (window_ != XCB_WINDOW_NONE) {
        return window_;
    }
    auto& x = desktop_.X();
    const bool found = xharness::WaitUntil(
        [&] {
            for (const auto window : xharness::ClientsOfClass(x, instance_)) {
                if (IsProgramWindow(window)) {
                    window_ = window;
                    return true;
                }
            }
            // Also ends the wait when the program has died, rather than sitting out the bound. A
            // true result therefore does not mean a window was found, and window_ is tested as
            // well below.
            return !Process().Running();
        },
        kit::StateBound, std::chrono::milliseconds(5));
    if (!found || window_ == XCB_WINDOW_NONE) {
        std::string why = "no viewable window of class " + instance_ + " within " +
                          std::to_string(kit::StateBound.count() / 1000) + " s";
        if (!Process().Running()) {
            why += "; the program ended with " + Process().Status()->Describe();
        }
        throw kit::CheckFailure(why + "; standard error: " + Process().StandardError());
    }
    return window_;
}

bool XDriver::HasFocus() {
    return desktop_.X().InputFocus() == Window();
}

// Waits in the order things happen: window mapped, contents drawn, focus given. Input sent earlier
// could be lost or go to another window.
void XDriver::AwaitReady() {
    if (ready_) {
        return;
    }
    (void)Window();
    AwaitDrawn();
    // Presses land wherever the pointer is, so it is put in the middle of the program's monitor.
    // For a monitor at 1280,100 of 1920x1080 that is 2240,640.
    desktop_.Pointer().MovePointer(monitor_.X + monitor_.Width / 2,
                                   monitor_.Y + monitor_.Height / 2);
    // The focus follows the map by some milliseconds, and input sent before it goes
    // elsewhere (openbox takes presses for itself).
    if (NeedsFocus()) {
        kit::Expect(xharness::WaitUntil([&] { return HasFocus(); }, kit::StateBound),
                    "the window never got the focus; it is on window " +
                        std::to_string(desktop_.X().InputFocus()));
    }
    desktop_.SyncWindowManager();
    ready_ = true;
}

void XDriver::Press(kit::Button button) {
    AwaitReady();
    desktop_.Pointer().Click(XButtonOf(button));
    desktop_.SyncWindowManager();
}

// Each click waits for the window manager like any press (WindowManager::Sync): a second click
// sent while openbox still held the first was seen lost on a loaded machine, and X merges no
// presses, so two presses are a double click to the program at any pace. Without a window
// manager the two go at full speed.
void XDriver::DoubleClick(kit::Button button) {
    Press(button);
    Press(button);
}

// Presses the keys in the given order and releases them in reverse, so a modifier named first is
// held around the rest.
void XDriver::Tap(const std::vector<kit::Key>& chord) {
    AwaitReady();
    // All names are turned into keysyms before the first key goes down, so a failure there cannot
    // leave a key held.
    std::vector<std::uint32_t> keysyms;
    keysyms.reserve(chord.size());
    for (const auto& key : chord) {
        keysyms.push_back(kit::KeysymOf(key));
    }
    for (const auto keysym : keysyms) {
        desktop_.Keyboard().KeyDown(keysym);
    }
    std::for_each(keysyms.rbegin(), keysyms.rend(),
                  [&](std::uint32_t keysym) { desktop_.Keyboard().KeyUp(keysym); });
    desktop_.SyncWindowManager();
}

void XDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    AwaitReady();
    const auto keysym = kit::KeysymOf(key);
    // Without repeat, holding the key would be a single press, and a check on repeated keys would
    // prove nothing.
    kit::Expect(AutoRepeatOn(desktop_, keysym), "the server does not repeat " + key);
    desktop_.Keyboard().KeyDown(keysym);
    std::this_thread::sleep_for(held);
    desktop_.Keyboard().KeyUp(keysym);
    desktop_.SyncWindowManager();
}

xharness::Image XDriver::Screen() {
    return desktop_.X().GetImage(monitor_);
}

void XDriver::Minimize() {
    auto& x = desktop_.X();
    // Asks the window manager, through the root window, to iconify the window; this is the ICCCM
    // way.
    x.SendToRoot(Window(), "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
    kit::Expect(xharness::WaitUntil(
                    [&] { return !x.IsViewable(Window()) && ShowsOnlyRoot(desktop_, monitor_); },
                    kit::StateBound),
                "still viewable or still on the screen " +
                    std::to_string(kit::StateBound.count() / 1000) + " s after WM_CHANGE_STATE");
    // The next input must wait again for the window to be drawn and focused.
    ready_ = false;
}

void XDriver::Restore() {
    auto& x = desktop_.X();
    x.SendToRoot(Window(), "_NET_ACTIVE_WINDOW", {SourcePager, 0, 0, 0, 0});
    kit::Expect(xharness::WaitUntil([&] { return x.IsViewable(Window()); }, kit::StateBound),
                "not viewable " + std::to_string(kit::StateBound.count() / 1000) +
                    " s after _NET_ACTIVE_WINDOW");
    AwaitReady();
}

void XDriver::CloseFromWindowManager() {
    // Here the timestamp comes first and the source second, the other way round from
    // _NET_ACTIVE_WINDOW. Nothing is waited for; the caller watches for the end.
    desktop_.X().SendToRoot(Window(), "_NET_CLOSE_WINDOW", {0, SourcePager, 0, 0, 0});
}

void XDriver::AwaitErrorBox() {
    const auto box = WaitForTransient(desktop_.X(), Window(), kit::StateBound);
    kit::Expect(box.has_value(), "no box transient for the window within " +
                                     std::to_string(kit::StateBound.count() / 1000) + " s");
    // Kept for DismissErrorBox, which must be called after this.
    box_ = *box;
}

void XDriver::DismissErrorBox() {
    auto& x = desktop_.X();
    // Enter goes to whichever window has the focus, so pressing it too early would miss the box.
    kit::Expect(xharness::WaitUntil([&] { return x.InputFocus() == box_; }, kit::StateBound),
                "the box never got the keyboard focus; it is on window " +
                    std::to_string(x.InputFocus()));
    desktop_.Keyboard().Tap(XK_Return);
    kit::Expect(xharness::WaitUntil([&] { return NoTransientLeft(x, Window()); }, kit::StateBound),
                "the box is still up " + std::to_string(kit::StateBound.count() / 1000) +
                    " s after Enter");
    // The focus has yet to return from the box to the window, so the next input waits for it.
    ready_ = false;
}

XBackend::XBackend(xharness::Desktop& desktop, Programs programs, std::string name)
    : desktop_(desktop), programs_(std::move(programs)), name_(std::move(name)) {}

std::unique_ptr<kit::Driver> XBackend::Start(kit::Program program) {
    kit::ProgramCommand command;
    command.Program = program == kit::Program::Throwing ? programs_.Throwing : programs_.Veskora;
    command.Env = desktop_.ProgramEnvironment();
    // The name is the instance half of WM_CLASS, by which the driver searches for the window.
    return std::make_unique<XDriver>(desktop_, command, "veskora");
}

xharness::Image XBackend::EmptyScreen() {
    return desktop_.X().GetImage(xharness::PrimaryArea(desktop_.X()));
}

std::string XBackend::CannotDo(kit::Act act) const {
    const bool managed = desktop_.HasWindowManager();
    switch (act) {
    case kit::Act::Minimize:
    case kit::Act::WindowManagerClose:
        // Both acts are messages to the root window that only a window manager carries out;
        // without one the driver would wait for nothing.
        return managed ? "" : "no window manager runs to minimize or close the window";
    case kit::Act::ErrorBox:
        return programs_.Throwing.empty() ? "no throwing build given" : "";
    default:
        return "";
    }
}

} // namespace e2e
