#pragma once

#include "xharness/Process.h"

#include <chrono>
#include <string>

namespace robustness {

// Fails unless process ends within timeout with status 1 (not by a signal, so no core dump)
// and has added exactly one line "Veskora: ..." to standard error since it held `before`.
// Returns that line.
std::string ExpectFailureLine(xharness::Process& process, const std::string& before,
                              std::chrono::milliseconds timeout);

} // namespace robustness
