#pragma once

#include "xharness/Desktop.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace startup_e2e {

// A window manager that keeps startup sequences, started by the test on the desktop's
// display (which has none of its own), ready once it manages windows; stopped by pid.
class Manager {
  public:
    // openbox with its stock configuration, but for <focusNew>: "yes" as shipped, or "no".
    static std::unique_ptr<Manager> Openbox(xharness::Desktop& desktop, bool focusNew);
    // mutter as an X11 window and compositing manager, on a session bus of its own.
    static std::unique_ptr<Manager> Mutter(xharness::Desktop& desktop);

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    ~Manager();

    [[nodiscard]] const std::string& Name() const { return name_; }
    // Returns once the manager has handled everything sent to it before the call.
    void Sync();

  private:
    Manager(xharness::Desktop& desktop, std::string name);
    void Start(const std::string& path, const std::vector<std::string>& args,
               xharness::Environment env);
    void WaitUntilManaging();

    xharness::Desktop& desktop_;
    std::string name_;
    xharness::TempDir home_;
    std::unique_ptr<xharness::Process> bus_;
    std::unique_ptr<xharness::Process> process_;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
};

} // namespace startup_e2e
