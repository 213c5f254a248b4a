#pragma once

#include <chrono>

namespace e2e {

// Bounds on waits for a state: a pattern on the monitor, a window, the focus, a box, a
// process's end. Every wait returns as soon as its state is there, so these only decide how
// long a loaded machine may take before a check that would pass is called failed: generous.
inline constexpr auto StateBound = std::chrono::milliseconds(20000);
inline constexpr auto ExitBound = std::chrono::milliseconds(20000);

} // namespace e2e
