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
    // handled it and replays it, and presses that reach the server while it holds one can be
    // lost: on a loaded machine about one burst of quick clicks in twenty lost some, fewer
    // with a plain client that only holds and replays (setting the focus first, as openbox
    // does, loses more), none without a grab, none paced with this.
    void Sync();

  private:
    Connection& connection_;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
    TempDir home_;
    std::unique_ptr<Process> process_;
};

} // namespace xharness
