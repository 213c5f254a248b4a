#pragma once

#include "xharness/Desktop.h"

#include <map>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace startup_e2e {

// A desktop's launcher, as a menu or a run dialog is one: a window of its own with the
// keyboard focus, a key typed there as the user's action, and the startup sequence it opens
// for what it launches (the "new:" message, and the ID for DESKTOP_STARTUP_ID).
class Launcher {
  public:
    explicit Launcher(xharness::Desktop& desktop);
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;
    ~Launcher();

    [[nodiscard]] xcb_window_t Window() const { return window_; }
    // Gives the launcher's window the focus and the pointer.
    void TakeFocus();
    // A key typed into the launcher's window; the X time of its press, also written as the
    // window's _NET_WM_USER_TIME as a toolkit does.
    xcb_timestamp_t TypeKey();
    // Opens a startup sequence for a launch caused at time; its ID.
    std::string Begin(xcb_timestamp_t time);

  private:
    xharness::Desktop& desktop_;
    xharness::Connection events_; // the launcher's own connection, which reads its key presses
    xcb_window_t window_ = XCB_WINDOW_NONE;
    int launches_ = 0;
};

// An X message of the startup notification protocol: its type and its keys' values.
struct XMessage {
    std::string Type;
    std::map<std::string, std::string> Keys;
};

// Parses message as the protocol defines it (quotes, backslash escapes); nothing when it is
// malformed.
[[nodiscard]] std::optional<XMessage> ParseXMessage(const std::string& message);

// Sends text as an X message to the root, in pieces of 20 bytes.
void SendXMessage(xharness::Connection& x, const std::string& text);

} // namespace startup_e2e
