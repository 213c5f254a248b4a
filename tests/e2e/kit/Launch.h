#pragma once

#include "xharness/Environment.h"
#include "xharness/Process.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

// How the program under test is started, the one place every back-end and the benchmarks
// start it from: by its path, or behind a runner (wine; wine start /wait /min /unix), in the
// environment of the place it runs in.
struct ProgramCommand {
    std::vector<std::string> Runner; // the runner's path and its arguments; empty: none
    std::string Program;
    std::vector<std::string> Args;
    xharness::Environment Env = xharness::Environment::Inherited();
};

[[nodiscard]] xharness::ProcessLaunch LaunchOf(const ProgramCommand& command);
// Started now; stopped by its pid when the object goes.
[[nodiscard]] std::unique_ptr<xharness::Process> StartProgram(const ProgramCommand& command);

} // namespace kit
