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

  private:
    TempDir home_;
    std::unique_ptr<Process> process_;
};

} // namespace xharness
