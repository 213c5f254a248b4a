#pragma once

#include "Guest.h"
#include "ProcessSample.h"

#include <chrono>
#include <string>

namespace console_bench {

// What one run of a program in the console guest cost: its memory and, over an idle stretch,
// its processor time and its wake-ups, read with the benchmarks' one /proc sampler.
struct ProcessCost {
    long PeakKb = 0;       // VmHWM
    long ResidentKb = 0;   // VmRSS after the presses
    long IdleTicks = 0;    // utime + stime, in the guest's clock ticks (10 ms)
    long IdleSwitches = 0; // context switches
};

// One program started on the guest's text console and measured from the host: every time
// ends when QEMU's screen dump first shows the whole screen in the colour waited for, so its
// resolution is the time one screen dump takes (Polls and PollTime count them).
class GuestSubject {
  public:
    GuestSubject(console_e2e::Guest& guest, std::string path, std::string user);

    // Starts it; milliseconds from the start command until the whole screen is rgb.
    double StartUntil(std::uint32_t rgb);
    // A click of button; milliseconds from the press until the whole screen is rgb.
    double PressUntil(const std::string& button, std::uint32_t rgb);
    ProcessCost Cost(std::chrono::milliseconds idle);
    void Stop();

    [[nodiscard]] long Polls() const { return polls_; }
    [[nodiscard]] double PollTime() const { return pollTime_; }

  private:
    void WaitForScreen(std::uint32_t rgb);
    [[nodiscard]] std::string ReadFile(const std::string& path);
    [[nodiscard]] bench::TProcessSample Sample();

    console_e2e::Guest& guest_;
    std::string path_;
    std::string user_;
    std::string id_;
    int pid_ = 0;
    long polls_ = 0;
    double pollTime_ = 0;
};

} // namespace console_bench
