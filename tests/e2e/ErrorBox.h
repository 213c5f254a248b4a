#pragma once

#include "xharness/Connection.h"

#include <chrono>
#include <optional>
#include <xcb/xcb.h>

namespace e2e {

// A viewable top-level window transient for owner, waited for up to timeout.
[[nodiscard]] std::optional<xcb_window_t> WaitForTransient(xharness::Connection& connection,
                                                           xcb_window_t owner,
                                                           std::chrono::milliseconds timeout);

// True when no viewable top-level window is transient for owner any more.
[[nodiscard]] bool NoTransientLeft(xharness::Connection& connection, xcb_window_t owner);

} // namespace e2e
