#pragma once

#include "kit/Driver.h"
#include "kit/Launch.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kit {

// A driver whose program is one process of this machine, started by the kit's launcher
// (StartProgram) as the object is made: what it is asked about the program's life is asked
// of that process, so a back-end writes only its input and its screen.
class ProcessDriver : public Driver {
  public:
    [[nodiscard]] xharness::Process& Process() { return *process_; }
    [[nodiscard]] const xharness::Process& Process() const { return *process_; }
    // Just before the launch, by the steady clock and by the system clock (as logs stamp
    // their lines).
    [[nodiscard]] std::chrono::steady_clock::time_point Started() const { return started_; }
    [[nodiscard]] std::chrono::system_clock::time_point StartedWallClock() const {
        return startedWallClock_;
    }

    [[nodiscard]] bool Running() override;
    std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound) override;
    [[nodiscard]] std::string StandardError() override;
    // SIGTERM, what a session manager sends its clients at log-out.
    void EndSession() override;

  protected:
    explicit ProcessDriver(const ProgramCommand& command);

  private:
    std::chrono::steady_clock::time_point started_;
    std::chrono::system_clock::time_point startedWallClock_;
    std::unique_ptr<xharness::Process> process_;
};

} // namespace kit
