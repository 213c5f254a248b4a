#pragma once

#include "forms/x11/MonitorChoice.h"

#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace forms::x11 {

// The screen's RandR outputs with their CRTC rectangles; nothing when the server has no RandR 1.3.
[[nodiscard]] std::optional<std::vector<TOutputInfo>> QueryOutputs(xcb_connection_t* connection,
                                                                   xcb_window_t root);

} // namespace forms::x11
