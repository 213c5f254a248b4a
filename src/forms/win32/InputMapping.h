#pragma once

#include "forms/Types.h"
#include "forms/win32/WinApi.h"

#include <optional>

namespace forms::win32 {

struct TButtonPress {
    TMouseButton Button = mbLeft;
    bool DoubleClick = false;
    friend bool operator==(const TButtonPress&, const TButtonPress&) = default;
};

// The press a mouse message is: left, right and middle downs and double clicks. Releases, the
// extra (X) buttons and the wheel are none.
[[nodiscard]] std::optional<TButtonPress> ButtonPressOf(UINT message);

// Shift, Ctrl and Alt as held when a message was posted.
struct TModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// A key message's shift state: the modifiers alone.
[[nodiscard]] TShiftState KeyShiftStateOf(TModifiers held);
// A mouse message's shift state: Shift, Ctrl and the buttons from its wParam (MK_ flags), Alt
// from what is held, and ssDouble for a double click.
[[nodiscard]] TShiftState MouseShiftStateOf(WPARAM mouseKeys, bool altHeld, bool doubleClick);

// The key a key-down gives the form, or none. imeKey is what the input method says a
// VK_PROCESSKEY stands for (ImmGetVirtualKey).
[[nodiscard]] std::optional<Word> KeyOf(WPARAM virtualKey, UINT imeKey);

} // namespace forms::win32
