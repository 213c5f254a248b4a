#pragma once

#include <sys/types.h>

namespace probe {

// What the kernel says a process has used so far.
struct TProcessSample {
    long CpuTicks = 0;  // utime + stime, in clock ticks
    long Switches = 0;  // voluntary + involuntary context switches: its wake-ups
    long PeakRssKb = 0; // VmHWM
};

// Reads /proc/PID/stat and /proc/PID/status; throws std::runtime_error when they are gone.
[[nodiscard]] TProcessSample SampleProcess(pid_t pid);

} // namespace probe
