#include "Input.h"

#include "Report.h"

#include <string>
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
    Expect(sent == inputs.size(), "SendInput took " + std::to_string(sent) + " of " +
                                      std::to_string(inputs.size()) + " events, error " +
                                      std::to_string(GetLastError()));
}

} // namespace

void Click(POINT at, TButton button, int times) {
    Expect(SetCursorPos(at.x, at.y) != FALSE, "SetCursorPos failed");
    // SendInput names the physical buttons: with the buttons swapped for a left hand, the
    // right one is what Windows delivers as the left button's messages.
    const bool physicalLeft = (button == TButton::Left) != (GetSystemMetrics(SM_SWAPBUTTON) != 0);
    const DWORD down = physicalLeft ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
    const DWORD up = physicalLeft ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    // One batch: well inside the double-click time and without moving.
    std::vector<INPUT> inputs;
    for (int i = 0; i < times; ++i) {
        inputs.push_back(MouseInput(down));
        inputs.push_back(MouseInput(up));
    }
    Send(inputs);
}

void Tap(WORD virtualKey) {
    Send({KeyInput(virtualKey, 0), KeyInput(virtualKey, KEYEVENTF_KEYUP)});
}

} // namespace driver
