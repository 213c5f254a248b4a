/*
 * Finds a window that names owner in WM_TRANSIENT_FOR by scanning the top-level clients.
 * WaitForTransient polls that scan until it finds one, while NoTransientLeft scans just once, so
 * waiting for a box to go is left to the caller.
 */
#include "ErrorBox.h"

#include "xharness/ClientWindows.h"
#include "xharness/Wait.h"

namespace e2e {

namespace {

std::optional<xcb_window_t> TransientFor(xharness::Connection& connection, xcb_window_t owner) {
    for (const auto window : xharness::TopLevelClients(connection)) {
        const auto transient = connection.GetProperty(window, "WM_TRANSIENT_FOR");
        // The size is tested before front(), which needs a non-empty list; a window that is not
        // viewable is passed over.
        if (transient && transient->Words().size() == 1 && transient->Words().front() == owner &&
            connection.IsViewable(window)) {
            return window;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<xcb_window_t> WaitForTransient(xharness::Connection& connection, xcb_window_t owner,
                                             std::chrono::milliseconds timeout) {
    std::optional<xcb_window_t> box;
    xharness::WaitUntil(
        [&] {
            box = TransientFor(connection, owner);
            return box.has_value();
        },
        timeout, std::chrono::milliseconds(5));
    return box;
}

bool NoTransientLeft(xharness::Connection& connection, xcb_window_t owner) {
    return !TransientFor(connection, owner).has_value();
}

} // namespace e2e
