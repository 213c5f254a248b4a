#pragma once

#include <xcb/xcb.h>

namespace forms::x11 {

// Gives window the standard arrow, left_ptr, from the user's cursor theme: XCURSOR_THEME, else
// the Xcursor.theme resource, in the size XCURSOR_SIZE or Xcursor.size asks for; from the
// core cursor font when no theme has one. Without it the window shows whatever its parent
// has, which with no window manager is the server's X.
void SetArrowCursor(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_window_t window);

} // namespace forms::x11
