#pragma once

#include "Compositor.h"
#include "Subject.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace wlprobe {

// One press and what it took until the output had the new screen.
struct TPress {
    int From = 0;
    int To = 0;
    double Milliseconds = 0;
};

// A program the probe runs on an output of its own, with what was measured of it.
struct TContender {
    probe::TSubject Subject;
    std::size_t Output = 0;
    probe::TProbePoints Points{0, 0};
    pid_t Pid = -1;
    std::vector<double> FirstFrames;
    std::vector<double> FirstFrameRssKb;
    std::vector<TPress> Presses;
    long PeakRssKb = 0;
    long IdleTicks = 0;
    long IdleSwitches = 0;
};

// Starts the program on its output and waits for its first frame; returns the milliseconds
// from just before fork, and notes its RSS at that moment.
double Start(TCompositor& compositor, TContender& c);
// Ends it (SIGTERM) and waits until its output no longer shows its first screen.
void Stop(TCompositor& compositor, TContender& c);
// Press number `step` of its walk: the pointer on its output, the click, the time until the
// output shows the screen the step leads to.
void Press(TCompositor& compositor, TContender& c, std::size_t step);

// VmRSS of a running process, in kB.
[[nodiscard]] long RssKb(pid_t pid);

} // namespace wlprobe
