#include "forms/x11/ScreenSaverSuspend.h"

#include <xcb/screensaver.h>

namespace forms::x11 {

TScreenSaverSuspend::TScreenSaverSuspend(xcb_connection_t* connection) : connection_(connection) {
    xcb_prefetch_extension_data(connection_, &xcb_screensaver_id);
}

void TScreenSaverSuspend::Mapped(xcb_window_t window) {
    if (mapped_.insert(window).second && mapped_.size() == 1) {
        Suspend(true);
    }
}

void TScreenSaverSuspend::Unmapped(xcb_window_t window) {
    if (mapped_.erase(window) != 0 && mapped_.empty()) {
        Suspend(false);
    }
}

void TScreenSaverSuspend::Release() {
    if (!mapped_.empty()) {
        mapped_.clear();
        Suspend(false);
    }
}

bool TScreenSaverSuspend::Offered() const {
    const auto* extension = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    return extension != nullptr && extension->present != 0;
}

// Only where offered: XCB closes the connection on a request of an absent extension. A server
// of version 1.0, without suspend, answers BadRequest, an error the event loop passes over.
// Flushed at once: it comes from an event, and the loop flushes only before it reads events.
void TScreenSaverSuspend::Suspend(bool on) {
    if (Offered()) {
        xcb_screensaver_suspend(connection_, on ? 1U : 0U);
        xcb_flush(connection_);
    }
    session_.Hold(on);
}

} // namespace forms::x11
