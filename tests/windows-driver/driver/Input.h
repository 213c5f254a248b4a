#pragma once

#include "Win32.h"

#include <vector>

namespace driver {

enum class TButton { Left, Right, Middle, X1, X2 };

// Presses and releases a mouse button (as programs see it, whatever the user's button swap) at
// a point of the screen through SendInput, once or twice in a row (a double click: the second
// press arrives as the double-click message).
void Click(POINT at, TButton button, int times);
// One notch of the wheel at a point, up or down, or (horizontal) left or right.
void Wheel(POINT at, bool horizontal, bool forward);
// Presses the keys in order and releases them in reverse, in one batch.
void Chord(const std::vector<WORD>& virtualKeys);
// One key down or up.
void Key(WORD virtualKey, bool down);

} // namespace driver
