#include "Input.h"

#include "kit/CheckFailure.h"

#include <string>
#include <utility>
#include <vector>

namespace driver {

namespace {

INPUT MouseInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

INPUT KeyInput(WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

void Send(std::vector<INPUT> inputs) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // SendInput refuses input into a desktop above the caller's integrity level (UIPI).
    kit::Expect(sent == inputs.size(), "SendInput took " + std::to_string(sent) + " of " +
                                           std::to_string(inputs.size()) + " events, error " +
                                           std::to_string(GetLastError()));
}

} // namespace

void Click(POINT at, TButton button, int times) {
    kit::Expect(SetCursorPos(at.x, at.y) != FALSE, "SetCursorPos failed");
    // SendInput names the physical buttons: with the buttons swapped for a left hand, the
    // right one is what Windows delivers as the left button's messages. (Wine 8 delivers them
    // unswapped whatever SM_SWAPBUTTON says, so this runs swapped on Windows alone.)
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    TButton physical = button;
    if (swapped && button == TButton::Left) {
        physical = TButton::Right;
    } else if (swapped && button == TButton::Right) {
        physical = TButton::Left;
    }
    const auto flags = [](TButton which) -> std::pair<DWORD, DWORD> {
        switch (which) {
        case TButton::Left:
            return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
        case TButton::Right:
            return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
        case TButton::Middle:
            return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
        default:
            return {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP};
        }
    }(physical);
    const DWORD data = button == TButton::X1 ? XBUTTON1 : button == TButton::X2 ? XBUTTON2 : 0;
    // One batch: well inside the double-click time and without moving.
    std::vector<INPUT> inputs;
    for (int i = 0; i < times; ++i) {
        for (const DWORD flag : {flags.first, flags.second}) {
            INPUT input = MouseInput(flag);
            input.mi.mouseData = data;
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

void Wheel(POINT at, bool horizontal, bool forward) {
    kit::Expect(SetCursorPos(at.x, at.y) != FALSE, "SetCursorPos failed");
    INPUT input = MouseInput(horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL);
    input.mi.mouseData = static_cast<DWORD>(forward ? WHEEL_DELTA : -WHEEL_DELTA);
    Send({input});
}

void Chord(const std::vector<WORD>& virtualKeys) {
    std::vector<INPUT> inputs;
    for (const WORD key : virtualKeys) {
        inputs.push_back(KeyInput(key, 0));
    }
    for (auto key = virtualKeys.rbegin(); key != virtualKeys.rend(); ++key) {
        inputs.push_back(KeyInput(*key, KEYEVENTF_KEYUP));
    }
    Send(inputs);
}

void Key(WORD virtualKey, bool down) {
    Send({KeyInput(virtualKey, down ? 0 : KEYEVENTF_KEYUP)});
}

} // namespace driver
