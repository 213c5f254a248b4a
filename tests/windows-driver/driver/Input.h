#pragma once

#include "Win32.h"

namespace driver {

enum class TButton { Left, Right };

// Presses and releases a mouse button (as programs see it, whatever the user's button swap) at
// a point of the screen through SendInput, once or twice in a row (a double click: the second
// press arrives as the double-click message).
void Click(POINT at, TButton button, int times);
// Presses and releases a key through SendInput.
void Tap(WORD virtualKey);

} // namespace driver
