#pragma once

#include "Compositor.h"
#include "Subject.h"
#include "xharness/Process.h"

#include <memory>
#include <string>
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
    bench::TSubject Subject;
    std::size_t Output = 0;
    bench::TProbePoints Points{0, 0};
    std::unique_ptr<xharness::Process> Program; // while it runs; ended when it goes
    std::vector<double> FirstFrames;
    std::vector<double> FirstFrameRssKb;
    std::vector<TPress> Presses;
    long PeakRssKb = 0;
    long IdleTicks = 0;
    long IdleSwitches = 0;
};

// Starts the program on its output (through the end-to-end kit's launcher) and waits for its
// first frame; returns the milliseconds from just before the start, and notes its RSS then.
double Start(TCompositor& compositor, TContender& c);
// Ends it (SIGTERM) and waits until its output no longer shows its first screen.
void Stop(TCompositor& compositor, TContender& c);
// Press number `step` of its walk: the pointer on its output, the click, the time until the
// output shows the screen the step leads to.
void Press(TCompositor& compositor, TContender& c, std::size_t step);

} // namespace wlprobe
