#pragma once

#include "forms/Types.h"
#include "forms/win32/WinApi.h"

namespace forms::win32 {

// The modifiers held when the key message now being handled was posted.
[[nodiscard]] TShiftState KeyShiftState();
// The modifiers and buttons of a mouse message's wParam; a double click adds ssDouble.
[[nodiscard]] TShiftState MouseShiftState(WPARAM wParam, bool doubleClick);

} // namespace forms::win32
