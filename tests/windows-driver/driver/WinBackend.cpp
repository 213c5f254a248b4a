/*
 * Carries out the kit's presses, keys, window commands and screen reads on one running
 * veskora.exe. TWinBackend clicks the driver's own window to the front and then hands out a
 * TWinDriver, whose constructor starts the program. Each input method first checks that the
 * program still runs, then waits in AwaitReady until its window is in front, and only then sends
 * anything. Window commands are posted to the window instead, so they need no foreground. Both
 * paths share the handle that Window() finds on first use.
 */
#include "WinBackend.h"

#include "Checks.h"
#include "Input.h"
#include "Screen.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <map>
#include <thread>

namespace driver {

// Lower-case letters are computed and the other names looked up; a name in neither group, such as
// a capital or a digit, fails the check rather than sending some other key.
WORD VirtualKeyOf(const kit::Key& name) {
    static const std::map<std::string, WORD> keys = {
        {"Tab", VK_TAB},     {"Shift_L", VK_LSHIFT}, {"Control_L", VK_LCONTROL},
        {"Alt_L", VK_LMENU}, {"Escape", VK_ESCAPE},  {"Return", VK_RETURN},
        {"Right", VK_RIGHT}, {"F1", VK_F1},          {"F10", VK_F10}};
    // 'q' is 16 letters after 'a', so it gives 'A' + 16 = 0x51, the code of the Q key.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<WORD>(name[0] - 'a' + 'A'); // a letter's key is its capital
    }
    const auto found = keys.find(name);
    kit::Expect(found != keys.end(), "no virtual key for \"" + name + "\"");
    return found->second;
}

// The program starts while veskora_ is being built; nothing here waits for its window.
TWinDriver::TWinDriver(const std::wstring& exe, TStart how, const RECT& monitor)
    : veskora_(exe, how), monitor_(monitor) {}

// WaitForWindow throws at its bound, so window_ stays null after a failure and the next call waits
// afresh.
HWND TWinDriver::Window() {
    if (window_ == nullptr) {
        window_ = veskora_.WaitForWindow(kit::StateBound);
    }
    return window_;
}

// A monitor of (0, 0)-(1920, 1080) gives (960, 540).
POINT TWinDriver::Middle() const {
    return POINT{(monitor_.left + monitor_.right) / 2, (monitor_.top + monitor_.bottom) / 2};
}

void TWinDriver::ExpectRunningBefore(const char* input) const {
    kit::Expect(veskora_.Running(),
                std::string("veskora.exe had already ended before the ") + input);
}

void TWinDriver::AwaitReady() {
    // SendInput goes to the foreground window: input reaches it once it is that.
    ExpectForeground(veskora_, Window());
}

void TWinDriver::Press(kit::Button button) {
    ExpectRunningBefore("press");
    AwaitReady();
    switch (button) {
    case kit::Button::Left:
        return Click(Middle(), TButton::Left, 1);
    case kit::Button::Right:
        return Click(Middle(), TButton::Right, 1);
    case kit::Button::Middle:
        return Click(Middle(), TButton::Middle, 1);
    case kit::Button::Side:
        return Click(Middle(), TButton::X1, 1);
    case kit::Button::Extra:
        return Click(Middle(), TButton::X2, 1);
    // Wheel's first flag picks the horizontal wheel; the second is true for up and right, false
    // for down and left.
    case kit::Button::WheelUp:
        return Wheel(Middle(), false, true);
    case kit::Button::WheelDown:
        return Wheel(Middle(), false, false);
    case kit::Button::WheelLeft:
        return Wheel(Middle(), true, false);
    case kit::Button::WheelRight:
        return Wheel(Middle(), true, true);
    }
}

void TWinDriver::DoubleClick(kit::Button button) {
    ExpectRunningBefore("double click");
    AwaitReady();
    // Without this check the choice below would turn every button but the left into a right double
    // click.
    kit::Expect(button == kit::Button::Left || button == kit::Button::Right,
                "a double click of the left or right button only");
    Click(Middle(), button == kit::Button::Left ? TButton::Left : TButton::Right, 2);
}

void TWinDriver::Tap(const std::vector<kit::Key>& chord) {
    ExpectRunningBefore("key");
    AwaitReady();
    std::vector<WORD> keys;
    keys.reserve(chord.size());
    // All names are translated before Chord sends the first key, so an unknown name fails with no
    // key left down.
    for (const auto& key : chord) {
        keys.push_back(VirtualKeyOf(key));
    }
    Chord(keys);
}

void TWinDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    ExpectRunningBefore("key");
    AwaitReady();
    const WORD virtualKey = VirtualKeyOf(key);
    Key(virtualKey, true);
    std::this_thread::sleep_for(held);
    Key(virtualKey, false);
}

// Reads the whole monitor, not the window, and waits for nothing: whatever lies in front is in the
// image.
xharness::Image TWinDriver::Screen() {
    return Capture(monitor_);
}

std::optional<xharness::ExitStatus> TWinDriver::WaitForEnd(std::chrono::milliseconds bound) {
    const auto code = veskora_.WaitForExit(bound);
    if (!code) {
        return std::nullopt;
    }
    // Windows ends no process by a signal, so a crash counts as exited too. The unsigned code
    // becomes an int: 0xC0000005 reads as -1073741819.
    xharness::ExitStatus status;
    status.Exited = true;
    status.Code = static_cast<int>(*code);
    return status;
}

// As the task bar asks: WM_SYSCOMMAND to the window.
void TWinDriver::Minimize() {
    kit::Expect(PostMessageW(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0) != FALSE,
                "cannot post SC_MINIMIZE");
    // PostMessageW only queues the command, so its success says nothing yet about the window.
    kit::Expect(
        xharness::WaitUntil([&] { return IsIconic(Window()) != FALSE; }, kit::StateBound, Poll),
        "its window never became minimized");
}

void TWinDriver::Restore() {
    kit::Expect(PostMessageW(Window(), WM_SYSCOMMAND, SC_RESTORE, 0) != FALSE,
                "cannot post SC_RESTORE");
    kit::Expect(
        xharness::WaitUntil([&] { return IsIconic(Window()) == FALSE; }, kit::StateBound, Poll),
        "its window stayed minimized");
}

// Returns once the command is queued; WaitForEnd is what tells whether the program went.
void TWinDriver::CloseFromWindowManager() {
    kit::Expect(PostMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE,
                "cannot post SC_CLOSE");
}

void TWinDriver::EndSession() {
    EndSessionAsWindowsDoes(veskora_);
}

// The program asked for is not looked at: each start runs exe_. CannotDo therefore turns down the
// error box, which needs another build.
std::unique_ptr<kit::Driver> TWinBackend::Start(kit::Program /*program*/) {
    own_.ClickToFront();
    return std::make_unique<TWinDriver>(exe_, TStart::AsExplorer, monitor_);
}

// With the driver's window as the start leaves it: clicked, in front.
xharness::Image TWinBackend::EmptyScreen() {
    own_.ClickToFront();
    return Capture(monitor_);
}

std::string TWinBackend::CannotDo(kit::Act act) const {
    if (act == kit::Act::ErrorBox) {
        return "the driver is given veskora.exe alone; the box of the throwing build is the "
               "wine suites' (tests/wine)";
    }
    return "";
}

} // namespace driver
