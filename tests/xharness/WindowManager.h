#pragma once

#include "xharness/Connection.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <memory>
#include <string>

namespace xharness {

// openbox on a display, with its stock configuration (none of the user's), ready once it
// has announced itself on the root window; stopped by pid with the object.
class WindowManager {
  public:
    WindowManager(Connection& connection, const std::string& display);
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    [[nodiscard]] Process& Manager() { return *process_; }

    // Returns once openbox has handled every event sent to it before the call: a round trip
    // through its queue (_NET_REQUEST_FRAME_EXTENTS on a window of ours). openbox holds each
    // press on a client (a synchronous grab, for its Focus and Raise bindings) until it has
    // handled it, and presses that reach it while it is still busy with the one before can be
    // lost: on a loaded machine about one burst of quick clicks in twenty lost some, none
    // without openbox or with a plain client holding the same grab, none paced with this.
    void Sync();

  private:
    Connection& connection_;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
    TempDir home_;
    std::unique_ptr<Process> process_;
};

} // namespace xharness
