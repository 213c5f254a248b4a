#pragma once

#include <string>
#include <sys/types.h>

namespace bench {

// What the kernel says a process has used so far.
struct TProcessSample {
    long CpuTicks = 0;  // utime + stime, in clock ticks
    long Switches = 0;  // voluntary + involuntary context switches: its wake-ups
    long PeakRssKb = 0; // VmHWM
    long RssKb = 0;     // VmRSS
};

// The sample in the text of a process's /proc stat and status files, wherever they were read
// (here, or in a guest); throws std::runtime_error when a field is missing.
[[nodiscard]] TProcessSample ParseProcessSample(const std::string& stat, const std::string& status);

// A process of this machine; throws std::runtime_error when it is gone.
[[nodiscard]] TProcessSample SampleProcess(pid_t pid);

} // namespace bench
