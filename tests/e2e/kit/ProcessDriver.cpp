/*
 * Forwards questions about the program's life, and the request to end it, to the process it owns.
 */
#include "kit/ProcessDriver.h"

#include <csignal>

namespace kit {

// Members initialise in declaration order, so process_ must stay declared after both clocks.
ProcessDriver::ProcessDriver(const ProgramCommand& command)
    : started_(std::chrono::steady_clock::now()),
      startedWallClock_(std::chrono::system_clock::now()), process_(StartProgram(command)) {}

bool ProcessDriver::Running() {
    return process_->Running();
}

std::optional<xharness::ExitStatus> ProcessDriver::WaitForEnd(std::chrono::milliseconds bound) {
    return process_->WaitExit(bound);
}

std::string ProcessDriver::StandardError() {
    return process_->StandardError();
}

void ProcessDriver::EndSession() {
    process_->Signal(SIGTERM);
}

} // namespace kit
