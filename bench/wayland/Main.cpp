// Veskora against the Wayland floor client in the compositor it runs in (sway, headless, two
// outputs of one size and scale): the floor on the first output, Veskora on the second, their
// starts and presses taken by turns. Writes the table rows for this size and scale.
//   veskora_wl_probe --veskora PATH --floor PATH [--presses N] [--first-frames N]
//                    [--idle-seconds N] [--header] [--rows FILE]
#include "Compositor.h"
#include "Contender.h"
#include "ProcessSample.h"
#include "Summary.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace wlprobe {
namespace {

// Veskora and Floor must be given; the rest have defaults. Scale only goes into the Screen label
// of the rows and changes nothing in the run. An empty Rows means the table goes to standard
// output alone.
struct TOptions {
    std::string Veskora;
    std::string Floor;
    int Presses = 84; // three walks 0 to 14 and back
    int FirstFrames = 10;
    int IdleSeconds = 10;
    bool Header = false;
    std::string Rows;
    int Scale = 1;
};

TOptions Parse(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves the loop's own index past it, so the loop goes on with
        // the option after the value. The value is taken as it stands, even if it looks like an
        // option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--veskora") {
            o.Veskora = value();
        } else if (arg == "--floor") {
            o.Floor = value();
        } else if (arg == "--presses") {
            o.Presses = std::stoi(value());
        } else if (arg == "--first-frames") {
            o.FirstFrames = std::stoi(value());
        } else if (arg == "--idle-seconds") {
            o.IdleSeconds = std::stoi(value());
        } else if (arg == "--scale") {
            o.Scale = std::stoi(value());
        } else if (arg == "--rows") {
            o.Rows = value();
        } else if (arg == "--header") {
            o.Header = true;
        } else {
            throw std::invalid_argument("unknown argument " + arg);
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (o.Veskora.empty() || o.Floor.empty()) {
        throw std::invalid_argument("--veskora and --floor are needed");
    }
    return o;
}

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// Veskora's presses that pick() takes and the floor's presses of the same turns: each pair
// was taken one right after the other, so a slow spell of the machine falls on both.
struct TTurns {
    probe::TSummary Floor;
    probe::TSummary Veskora;
};

// Index i is the same turn in both lists, because Run gives each step to both programs. Only
// Veskora's press is put to pick(), and the floor's press of that index follows it, so both
// summaries cover equally many presses. The loop ends with the shorter list.
TTurns Turns(const TContender& floor, const TContender& veskora, bool (*pick)(const TPress&)) {
    std::vector<double> floorTimes;
    std::vector<double> veskoraTimes;
    for (std::size_t i = 0; i < veskora.Presses.size() && i < floor.Presses.size(); ++i) {
        if (pick(veskora.Presses[i])) {
            floorTimes.push_back(floor.Presses[i].Milliseconds);
            veskoraTimes.push_back(veskora.Presses[i].Milliseconds);
        }
    }
    return {probe::Summarize(floorTimes), probe::Summarize(veskoraTimes)};
}

bool Grid(int screen) {
    return screen >= 13;
}

// Out points at a stream owned by the caller, which must outlive the rows. The methods can be
// const because they write through the pointer.
struct TRows {
    std::string Screen;
    std::ostringstream* Out;
    // The limit is held against the unrounded ratio: 10 ms against 13.04 ms prints 1.30x, yet
    // misses a limit of 1.3. A target text replaces only what the Target column says, not the
    // limit that decides.
    void Ratio(const std::string& measure, double floor, double veskora, double limit, int decimals,
               const std::string& target = {}) const {
        // A floor of zero would divide by zero; the ratio then prints as 0.00x and the row is
        // never met.
        const double ratio = floor > 0 ? veskora / floor : 0;
        const bool met = floor > 0 && ratio <= limit;
        *Out << "| " << measure << " | " << Screen << " | " << Fixed(floor, decimals) << " | "
             << Fixed(veskora, decimals) << " | " << Fixed(ratio, 2) << "x | "
             << (target.empty() ? "≤ " + Fixed(limit, 1) + "x" : target) << " | "
             << (met ? "yes" : "**no**") << " |\n";
    }
    // For figures whose floor may well be zero: no ratio is formed, Veskora's count alone is held
    // against the limit, and the floor's count is there to compare by eye.
    void Count(const std::string& measure, long floor, long veskora, long limit) const {
        *Out << "| " << measure << " | " << Screen << " | " << floor << " | " << veskora << " | | "
             << (limit == 0 ? "0" : "≤ " + std::to_string(limit)) << " | "
             << (veskora <= limit ? "yes" : "**no**") << " |\n";
    }
};

std::string Report(const TContender& floor, const TContender& veskora, const TOptions& o) {
    std::ostringstream out;
    const TRows rows{std::to_string(veskora.Points.Width) + " x " +
                         std::to_string(veskora.Points.Height) + " @" + std::to_string(o.Scale),
                     &out};
    // The three picks split the presses with no overlap and no remainder. One walk from 0 to 14
    // and back has 28 presses: 24 between solid screens, 3 that end on a grid screen and 1 that
    // leaves the grid.
    const auto solid =
        Turns(floor, veskora, [](const TPress& p) { return !Grid(p.From) && !Grid(p.To); });
    // Only the target screen counts, so 12 to 13, 13 to 14 and 14 to 13 all belong here.
    const auto into = Turns(floor, veskora, [](const TPress& p) { return Grid(p.To); });
    const auto outOf =
        Turns(floor, veskora, [](const TPress& p) { return Grid(p.From) && !Grid(p.To); });
    rows.Ratio("Press to new screen, solid screens, median of " +
                   std::to_string(solid.Veskora.Count) + " (ms)",
               solid.Floor.Median, solid.Veskora.Median, 1.3, 2);
    rows.Ratio("Press to new screen, solid screens, p90 (ms)", solid.Floor.P90, solid.Veskora.P90,
               1.3, 2);
    rows.Ratio("Press into 13 or 14, grid complete, median of " +
                   std::to_string(into.Veskora.Count) + " (ms)",
               into.Floor.Median, into.Veskora.Median, 1.3, 2);
    rows.Ratio("Press into 13 or 14, grid complete, max (ms)", into.Floor.Max, into.Veskora.Max,
               1.3, 2);
    rows.Ratio("Press from 13 to 12, median of " + std::to_string(outOf.Veskora.Count) + " (ms)",
               outOf.Floor.Median, outOf.Veskora.Median, 1.3, 2);
    const auto floorFirst = probe::Summarize(floor.FirstFrames);
    const auto first = probe::Summarize(veskora.FirstFrames);
    rows.Ratio("Exec to first frame, median of " + std::to_string(first.Count) + " (ms)",
               floorFirst.Median, first.Median, 2.0, 2);
    rows.Ratio("RSS at first frame, median (kB)", probe::Summarize(floor.FirstFrameRssKb).Median,
               probe::Summarize(veskora.FirstFrameRssKb).Median, 2.0, 0);
    // Two frames of the screen's device pixels, four bytes each.
    const double frameKb = 4.0 * veskora.Points.Width * veskora.Points.Height / 1024.0;
    // Turns an allowance in kB into the ratio that Ratio() wants. At 1920 x 1080 a frame is 8100
    // kB, so a floor of 16200 kB gives (16200 + 16200) / 16200 = 2.0. The max keeps a floor of
    // zero from dividing by zero.
    const double peakLimit = (static_cast<double>(floor.PeakRssKb) + 2 * frameKb) /
                             static_cast<double>(std::max(floor.PeakRssKb, 1L));
    rows.Ratio("Peak RSS after the walk, VmHWM (kB)", static_cast<double>(floor.PeakRssKb),
               static_cast<double>(veskora.PeakRssKb), peakLimit, 0,
               "≤ floor + 2 frames (" + Fixed(2 * frameKb, 0) + " kB)");
    const std::string idle = " over " + std::to_string(o.IdleSeconds) + " s idle";
    rows.Count("CPU ticks" + idle, floor.IdleTicks, veskora.IdleTicks, 0);
    rows.Count("Wake-ups (context switches)" + idle, floor.IdleSwitches, veskora.IdleSwitches, 2);
    return out.str();
}

// Writes the idle figures into the contenders behind the pointers. Both programs must still be
// running, as they are sampled by pid before and after the wait.
void Idle(TCompositor& compositor, std::vector<TContender*> all, int seconds) {
    compositor.Disarm();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<probe::TProcessSample> before;
    before.reserve(all.size());
    // All first samples come before the one sleep, so both programs idle through the same seconds.
    // before[i] belongs to all[i].
    for (TContender* c : all) {
        before.push_back(probe::SampleProcess(c->Pid));
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto after = probe::SampleProcess(all[i]->Pid);
        // The samples hold running totals, so the difference leaves out what the starts and
        // presses cost.
        all[i]->IdleTicks = after.CpuTicks - before[i].CpuTicks;
        all[i]->IdleSwitches = after.Switches - before[i].Switches;
    }
}

int Run(const TOptions& o) {
    TCompositor compositor;
    if (compositor.Outputs() < 2) {
        throw std::runtime_error("the compositor needs two outputs, one for each program");
    }
    // The outputs' sizes from their first frames.
    std::array<TContender, 2> both;
    // Whatever ends the run, neither program outlives it.
    struct TReaper {
        // The reaper is declared after the array and the compositor, so it is destroyed before
        // either: the pids are still there to read, and the programs end while the compositor
        // still exists.
        std::array<TContender, 2>& All;
        explicit TReaper(std::array<TContender, 2>& all) : All(all) {}
        // A copy would signal and wait for the same pids a second time.
        TReaper(const TReaper&) = delete;
        TReaper& operator=(const TReaper&) = delete;
        TReaper(TReaper&&) = delete;
        TReaper& operator=(TReaper&&) = delete;
        ~TReaper() {
            for (TContender& c : All) {
                // kill() with pid 0 would signal this program's own process group, so a contender
                // that has no process is passed over.
                if (c.Pid > 0) {
                    kill(c.Pid, SIGTERM);
                    waitpid(c.Pid, nullptr, 0);
                }
            }
        }
    } reaper{both};
    TContender& floor = both[0];
    TContender& veskora = both[1];
    floor.Output = 0;
    veskora.Output = 1;
    for (TContender& c : both) {
        int width = 0;
        int height = 0;
        // Any frame will do, as only its size is wanted. The sizes must be known before the
        // subjects below are made from Points.
        const auto first = compositor.WaitFor(
            c.Output,
            [&](const TFrame& f) {
                width = f.Width;
                height = f.Height;
                return true;
            },
            std::chrono::seconds(20));
        if (!first) {
            throw std::runtime_error("no frame of output " + compositor.OutputName(c.Output));
        }
        c.Points = probe::TProbePoints(width, height);
    }
    const xharness::PixelFormat format{0xFF0000U, 0xFF00U, 0xFFU, 24, 32};
    floor.Subject = probe::FloorSubject(o.Floor, floor.Points, format, o.Presses);
    veskora.Subject = probe::VeskoraSubject(o.Veskora, veskora.Points, format, o.Presses);

    std::cerr << "exec to first frame\n";
    for (int run = 0; run < o.FirstFrames; ++run) {
        // Each program is stopped before the other starts, so no two timed starts overlap.
        for (TContender& c : both) {
            c.FirstFrames.push_back(Start(compositor, c));
            Stop(compositor, c);
        }
    }
    std::cerr << "presses\n";
    // Now both programs stay up together through presses and idling. The times of these starts are
    // not added to FirstFrames.
    for (TContender& c : both) {
        Start(compositor, c);
    }
    for (std::size_t step = 0; step < static_cast<std::size_t>(o.Presses); ++step) {
        // Both programs get the same step before the next one begins, which is what lets Turns
        // pair presses by index.
        for (TContender& c : both) {
            Press(compositor, c, step);
        }
    }
    std::cerr << "idle\n";
    Idle(compositor, {&floor, &veskora}, o.IdleSeconds);
    for (TContender& c : both) {
        Stop(compositor, c);
    }

    std::ostringstream text;
    if (o.Header) {
        text << "| Measure | Screen | Floor | Veskora | Veskora / floor | Target | Met |\n"
                "|---|---|---:|---:|---:|---|---|\n";
    }
    text << Report(floor, veskora, o);
    std::cout << text.str();
    // Appends, so that runs at several sizes and scales can gather in one file; the header is
    // therefore written only on request.
    if (!o.Rows.empty()) {
        std::ofstream(o.Rows, std::ios::app) << text.str();
    }
    return 0;
}

} // namespace
} // namespace wlprobe

// Bad arguments and a failed run both end here with a message and exit code 1. A missed target
// does not: it only shows in the Met column.
int main(int argc, char** argv) {
    try {
        return wlprobe::Run(wlprobe::Parse(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "veskora_wl_probe: " << error.what() << "\n";
        return 1;
    }
}
