#pragma once

#include <cstdint>

namespace forms {

// What PostMessage can queue for a window on the application's own queue. The name is the
// class library's; the value is this library's own and means nothing to any window system.
enum TMessage : std::uint8_t { WM_CLOSE = 1 };

} // namespace forms
