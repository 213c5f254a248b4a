#pragma once

#include <chrono>

namespace kit {

// Bounds on waits for a state: a pattern on the monitor, a window, the focus, a box, a
// process's end. Every wait returns as soon as its state is there, so these only decide how
// long a loaded machine may take before a check that would pass is called failed: generous.
inline constexpr auto StateBound = std::chrono::milliseconds(20000);
inline constexpr auto ExitBound = std::chrono::milliseconds(20000);
// How long a key that would close the program may take to do it: "it stayed open" is only
// known after that. Wine ends a program some 4 s after its closing key when no window
// manager runs (it waits that long for one to withdraw the window).
inline constexpr auto StaysOpenBound = std::chrono::milliseconds(5000);

} // namespace kit
