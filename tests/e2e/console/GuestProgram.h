#pragma once

#include "ConsoleBackend.h"
#include "kit/Bounds.h"
#include "kit/Run.h"

#include <chrono>
#include <string>

namespace console_e2e {

// One run of a program on the guest's text console with the model of the pattern it should
// show, for the console's own checks: the kit's run, and the console's picture from before
// the start to see it back at the end.
class GuestProgram {
  public:
    GuestProgram(ConsoleBackend& backend, const std::string& path,
                 const std::string& user = "veskora");

    [[nodiscard]] ConsoleDriver& Drive() { return *driver_; }
    [[nodiscard]] kit::Run& Model() { return run_; }

    // Its first frame up, and pattern 0 on it.
    void ExpectFirstFrame();
    void Press(kit::Button button) { run_.Press(button); }
    void ExpectPattern() { (void)run_.ExpectPattern(); }
    // Fails unless it ends with status code; returns its standard error.
    std::string ExpectExit(int code, const std::string& after);
    // Waits until the screen shows exactly the console as it was before the start.
    void ExpectConsoleBack(std::chrono::milliseconds bound = kit::StateBound);

  private:
    ConsoleDriver* driver_ = nullptr;
    kit::Run run_;
};

} // namespace console_e2e
