#pragma once

#include "forms/sessionbus/SessionInhibit.h"

#include <set>
#include <xcb/xcb.h>

namespace forms::x11 {

// Keeps the server's screen saver and its display power management off while a window of ours
// is mapped (MIT-SCREEN-SAVER's suspend), and the session's own saver where the desktop has one
// on the session bus: unmapped, as a window manager does to a minimized window, or gone, it
// lets go. The server counts the suspension per client and drops it when the connection
// closes, as the session's saver does with a client that leaves the bus, so a program that
// dies lets go too. Where either is missing the other still holds, silently.
class TScreenSaverSuspend {
  public:
    // Asks for the extension behind whatever is sent first; its answer is read on the first map.
    explicit TScreenSaverSuspend(xcb_connection_t* connection);

    void Mapped(xcb_window_t window);
    void Unmapped(xcb_window_t window);
    // Lets go whatever is still mapped, for the end of the program.
    void Release();

  private:
    [[nodiscard]] bool Offered() const;
    void Suspend(bool on);

    xcb_connection_t* connection_;
    sessionbus::TSessionInhibit session_;
    std::set<xcb_window_t> mapped_;
};

} // namespace forms::x11
