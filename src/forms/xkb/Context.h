#pragma once

#include "forms/xkb/XkbPtr.h"

namespace forms::xkb {

// A new xkbcommon context that keeps quiet: xkbcommon would print its own lines on standard
// error, where a failure reaches the user once, as the program's one line. Null when none
// can be made.
[[nodiscard]] TXkbPtr<xkb_context> NewQuietContext();

} // namespace forms::xkb
