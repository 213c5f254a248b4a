/*
 * Builds shift states by OR-ing flag bits: modifiers from the thread's key state, mouse buttons
 * from the message's wParam.
 */
#include "forms/win32/InputState.h"

namespace forms::win32 {

namespace {

[[nodiscard]] std::uint8_t If(bool on, TShiftFlag flag) {
    return on ? static_cast<std::uint8_t>(flag) : std::uint8_t{0};
}

[[nodiscard]] bool Held(int virtualKey) {
    // The high bit, set while the key is down, makes the SHORT negative.
    return GetKeyState(virtualKey) < 0;
}

} // namespace

TShiftState KeyShiftState() {
    return static_cast<std::uint8_t>(If(Held(VK_SHIFT), ssShift) | If(Held(VK_CONTROL), ssCtrl) |
                                     If(Held(VK_MENU), ssAlt));
}

TShiftState MouseShiftState(WPARAM wParam, bool doubleClick) {
    // Alt has no MK_ flag, so the modifiers come from KeyShiftState.
    return static_cast<std::uint8_t>(
        KeyShiftState().Bits() | If((wParam & MK_LBUTTON) != 0, ssLeft) |
        If((wParam & MK_RBUTTON) != 0, ssRight) | If((wParam & MK_MBUTTON) != 0, ssMiddle) |
        If(doubleClick, ssDouble));
}

} // namespace forms::win32
