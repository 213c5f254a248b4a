#include "forms/win32/InputMapping.h"

#include <array>
#include <utility>

namespace forms::win32 {

namespace {

[[nodiscard]] std::uint8_t If(bool on, TShiftFlag flag) {
    return on ? static_cast<std::uint8_t>(flag) : std::uint8_t{0};
}

} // namespace

std::optional<TButtonPress> ButtonPressOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
        return TButtonPress{mbLeft, false};
    case WM_LBUTTONDBLCLK:
        return TButtonPress{mbLeft, true};
    case WM_RBUTTONDOWN:
        return TButtonPress{mbRight, false};
    case WM_RBUTTONDBLCLK:
        return TButtonPress{mbRight, true};
    case WM_MBUTTONDOWN:
        return TButtonPress{mbMiddle, false};
    case WM_MBUTTONDBLCLK:
        return TButtonPress{mbMiddle, true};
    default:
        return std::nullopt;
    }
}

TShiftState KeyShiftStateOf(TModifiers held) {
    return static_cast<std::uint8_t>(If(held.Shift, ssShift) | If(held.Ctrl, ssCtrl) |
                                     If(held.Alt, ssAlt));
}

TShiftState MouseShiftStateOf(WPARAM mouseKeys, bool altHeld, bool doubleClick) {
    constexpr std::array<std::pair<WPARAM, TShiftFlag>, 5> Flags{{
        {MK_SHIFT, ssShift},
        {MK_CONTROL, ssCtrl},
        {MK_LBUTTON, ssLeft},
        {MK_RBUTTON, ssRight},
        {MK_MBUTTON, ssMiddle},
    }};
    std::uint8_t bits = If(altHeld, ssAlt) | If(doubleClick, ssDouble);
    for (const auto& [mask, flag] : Flags) {
        bits = static_cast<std::uint8_t>(bits | If((mouseKeys & mask) != 0, flag));
    }
    return bits;
}

std::optional<Word> KeyOf(WPARAM virtualKey, UINT imeKey) {
    switch (virtualKey) {
    case VK_SNAPSHOT:
        // Windows keeps PrintScreen's down for its own screenshot (Windows 11: the Snipping
        // Tool) and sends the form only the release; Wine sends the down as well. It is
        // Windows' key, not a closing one, on both: a screenshot of a pattern leaves it up.
        return std::nullopt;
    case VK_PROCESSKEY:
        // The forms' thread has no input method (ImmDisableIME), so this only comes from one
        // that still holds it; the key it stands for is the one pressed, so that a plain Tab
        // stays a Tab.
        return imeKey != 0 && imeKey != VK_PROCESSKEY ? static_cast<Word>(imeKey)
                                                      : static_cast<Word>(VK_PROCESSKEY);
    default:
        return static_cast<Word>(virtualKey);
    }
}

} // namespace forms::win32
