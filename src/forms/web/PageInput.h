#pragma once

#include "forms/Types.h"

#include <optional>

namespace forms::web {

// The page's input as the form library names it. Pure, so that the table tests run on the
// build machine; the page (page.js) hands over the DOM's own numbers unchanged.

// MouseEvent.button: 0 left, 1 middle, 2 right; the side buttons (3, 4) and anything else
// are no button of the library's.
[[nodiscard]] std::optional<TMouseButton> ButtonOf(int domButton);

// KeyboardEvent.keyCode is the virtual key of Windows for every key the library names; a
// key the browser gives no code (0, or an input method's 229) is still a key.
[[nodiscard]] Word KeyOf(int keyCode);

// The modifiers as the page packs them: bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
[[nodiscard]] TShiftState ShiftOf(int modifiers);

// A touch screen has no right button: a tap on the right half steps forward, on the left
// half back. x and width in the same pixels.
[[nodiscard]] TMouseButton TapButton(int x, int width);

} // namespace forms::web
