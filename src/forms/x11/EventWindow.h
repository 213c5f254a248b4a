#pragma once

#include <xcb/xcb.h>

namespace forms::x11 {

// The window a core event is about; XCB_NONE for events that name none.
[[nodiscard]] xcb_window_t EventWindow(const xcb_generic_event_t& event);

} // namespace forms::x11
