#pragma once

#include <sys/types.h>

namespace robustness {

// The resident set of a running process in KiB (VmRSS of /proc/PID/status); -1 if unknown.
[[nodiscard]] long ResidentKiB(pid_t pid);

} // namespace robustness
