#pragma once

#include "xharness/Connection.h"

#include <chrono>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace xharness {

// The top-level client windows on the screen, as a task bar finds them: windows a window
// manager marked with WM_STATE (searched for below its frames), or, with no window manager
// running, the root window's children that carry WM_CLASS.
[[nodiscard]] std::vector<xcb_window_t> TopLevelClients(Connection& connection);

// The top-level clients whose WM_CLASS instance is instance.
[[nodiscard]] std::vector<xcb_window_t> ClientsOfClass(Connection& connection,
                                                       const std::string& instance);

// Waits for a viewable top-level client of that WM_CLASS instance.
[[nodiscard]] std::optional<xcb_window_t> WaitForClient(Connection& connection,
                                                        const std::string& instance,
                                                        std::chrono::milliseconds timeout);

// The root window's child that holds window: its window manager frame, or itself.
[[nodiscard]] xcb_window_t TopLevelAncestor(const Connection& connection, xcb_window_t window);

// WM_CLASS split into its instance and class names.
struct WindowClass {
    std::string Instance;
    std::string Class;
};
[[nodiscard]] std::optional<WindowClass> ClassOf(Connection& connection, xcb_window_t window);

} // namespace xharness
