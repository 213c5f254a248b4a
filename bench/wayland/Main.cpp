// Veskora against the Wayland floor client in the compositor it runs in (sway, headless, two
// outputs of one size and scale): the floor on the first output, Veskora on the second, their
// starts and presses taken by turns. Writes the table rows for this size and scale.
//   veskora_wl_probe --veskora PATH --floor PATH [--presses N] [--first-frames N]
//                    [--idle-seconds N] [--header] [--rows FILE]
#include "Compositor.h"
#include "Contender.h"
#include "ProcessSample.h"
#include "RatioTable.h"
#include "Summary.h"
#include "oracle/Patterns.h"

#include <array>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace wlprobe {
namespace {

// The two program paths have no default and must be given. Scale only labels the rows, it does not
// set the compositor's scale; with Rows empty the table goes to standard output alone.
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

// Throws on an unknown argument, a missing value or a number std::stoi cannot read, which main
// turns into a message and exit code 1. An option given twice keeps its last value.
TOptions Parse(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the value, so the loop's own ++i goes past it: with --presses at 1, the
        // value is read at 2 and the loop goes on at 3.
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
    if (o.Veskora.empty() || o.Floor.empty()) {
        throw std::invalid_argument("--veskora and --floor are needed");
    }
    return o;
}

// Veskora's presses that pick() takes and the floor's presses of the same turns: each pair
// was taken one right after the other, so a slow spell of the machine falls on both.
struct TTurns {
    bench::TSummary Floor;
    bench::TSummary Veskora;
};

// Pairs by index: entry i of both lists is the same step, since Press adds one entry per step or
// throws. Only Veskora's press is put to pick, and the floor's time at that index follows it, so
// both summaries have the same count.
TTurns Turns(const TContender& floor, const TContender& veskora, bool (*pick)(const TPress&)) {
    std::vector<double> floorTimes;
    std::vector<double> veskoraTimes;
    for (std::size_t i = 0; i < veskora.Presses.size() && i < floor.Presses.size(); ++i) {
        if (pick(veskora.Presses[i])) {
            floorTimes.push_back(floor.Presses[i].Milliseconds);
            veskoraTimes.push_back(veskora.Presses[i].Milliseconds);
        }
    }
    return {bench::Summarize(floorTimes), bench::Summarize(veskoraTimes)};
}

bool Grid(int screen) {
    return oracle::HasGrid(screen);
}

std::vector<bench::TRow> Report(const TContender& floor, const TContender& veskora,
                                const TOptions& o) {
    const std::string screen = bench::ScreenName(veskora.Points.Width, veskora.Points.Height) +
                               " @" + std::to_string(o.Scale);
    // Only the peak row passes a target text, because its limit is worked out from this run's
    // figures.
    const auto ratio = [&](const std::string& measure, double f, double v, double limit,
                           int decimals, const std::string& target = {}) {
        return bench::RatioRow(measure, screen, f, v, limit, decimals, target);
    };
    // The three groups don't overlap and together take every press. On a walk from 0 to 14 and
    // back, with grids on 13 and 14, the 28 presses split into 24 solid, 3 into a grid (12 to 13,
    // 13 to 14, 14 to 13) and 1 out of it (13 to 12). The row labels name 13, 14 and 12 as plain
    // text, so they must follow any change in which screens have a grid.
    const auto solid =
        Turns(floor, veskora, [](const TPress& p) { return !Grid(p.From) && !Grid(p.To); });
    const auto into = Turns(floor, veskora, [](const TPress& p) { return Grid(p.To); });
    const auto outOf =
        Turns(floor, veskora, [](const TPress& p) { return Grid(p.From) && !Grid(p.To); });
    const auto floorFirst = bench::Summarize(floor.FirstFrames);
    const auto first = bench::Summarize(veskora.FirstFrames);
    // Two frames of the screen's device pixels, four bytes each.
    const double frameKb = 4.0 * veskora.Points.Width * veskora.Points.Height / 1024.0;
    // Turns an allowance in kB into a ratio to the floor. At 1920 by 1080 a frame is 8100 kB, so a
    // floor peak of 20000 kB gives 36200 / 20000 = 1.81. The max keeps a floor peak of 0 from
    // dividing by zero.
    const double peakLimit = (static_cast<double>(floor.PeakRssKb) + 2 * frameKb) /
                             static_cast<double>(std::max(floor.PeakRssKb, 1L));
    const std::string idle = " over " + std::to_string(o.IdleSeconds) + " s idle";
    return {
        ratio("Press to new screen, solid screens, median of " +
                  std::to_string(solid.Veskora.Count) + " (ms)",
              solid.Floor.Median, solid.Veskora.Median, 1.3, 2),
        ratio("Press to new screen, solid screens, p90 (ms)", solid.Floor.P90, solid.Veskora.P90,
              1.3, 2),
        ratio("Press into 13 or 14, grid complete, median of " +
                  std::to_string(into.Veskora.Count) + " (ms)",
              into.Floor.Median, into.Veskora.Median, 1.3, 2),
        ratio("Press into 13 or 14, grid complete, max (ms)", into.Floor.Max, into.Veskora.Max, 1.3,
              2),
        ratio("Press from 13 to 12, median of " + std::to_string(outOf.Veskora.Count) + " (ms)",
              outOf.Floor.Median, outOf.Veskora.Median, 1.3, 2),
        ratio("Exec to first frame, median of " + std::to_string(first.Count) + " (ms)",
              floorFirst.Median, first.Median, 2.0, 2),
        ratio("RSS at first frame, median (kB)", bench::Summarize(floor.FirstFrameRssKb).Median,
              bench::Summarize(veskora.FirstFrameRssKb).Median, 2.0, 0),
        ratio("Peak RSS after the walk, VmHWM (kB)", static_cast<double>(floor.PeakRssKb),
              static_cast<double>(veskora.PeakRssKb), peakLimit, 0,
              "≤ floor + 2 frames (" + bench::Fixed(2 * frameKb, 0) + " kB)"),
        bench::CountRow("CPU ticks" + idle, screen, floor.IdleTicks, veskora.IdleTicks, 0),
        bench::CountRow("Wake-ups (context switches)" + idle, screen, floor.IdleSwitches,
                        veskora.IdleSwitches, 2),
    };
}

// Both programs must still be running. Waiting copies are dropped first, as they would keep the
// compositor at work, and half a second lets things settle. The figures are differences of two
// samples, and one sleep serves all programs, so they idle over the same stretch.
void Idle(TCompositor& compositor, std::vector<TContender*> all, int seconds) {
    compositor.Disarm();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<bench::TProcessSample> before;
    before.reserve(all.size());
    for (TContender* c : all) {
        before.push_back(bench::SampleProcess(c->Program->Pid()));
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto after = bench::SampleProcess(all[i]->Program->Pid());
        all[i]->IdleTicks = after.CpuTicks - before[i].CpuTicks;
        all[i]->IdleSwitches = after.Switches - before[i].Switches;
    }
}

int Run(const TOptions& o) {
    // Declared before the contenders, so it is destroyed after them and the connection outlasts
    // both programs.
    TCompositor compositor;
    if (compositor.Outputs() < 2) {
        throw std::runtime_error("the compositor needs two outputs, one for each program");
    }
    // The outputs' sizes from their first frames. Whatever ends the run, neither program
    // outlives it: each is ended as its contender goes.
    std::array<TContender, 2> both;
    TContender& floor = both[0];
    TContender& veskora = both[1];
    floor.Output = 0;
    veskora.Output = 1;
    // The test accepts whatever frame comes first and is there to carry its size out. The subjects
    // below are built from these points, so this has to come before them.
    for (TContender& c : both) {
        int width = 0;
        int height = 0;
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
        c.Points = bench::TProbePoints(width, height);
    }
    // The masks for red, green and blue match the 0xRRGGBB words of TFrame.
    const xharness::PixelFormat format{0xFF0000U, 0xFF00U, 0xFFU, 24, 32};
    floor.Subject = bench::FloorSubject(o.Floor, floor.Points, format, o.Presses);
    veskora.Subject = bench::VeskoraSubject(o.Veskora, veskora.Points, format, o.Presses);

    std::cerr << "exec to first frame\n";
    // Each program is stopped before the other starts, so no first frame is timed with both
    // running.
    for (int run = 0; run < o.FirstFrames; ++run) {
        for (TContender& c : both) {
            c.FirstFrames.push_back(Start(compositor, c));
            Stop(compositor, c);
        }
    }
    std::cerr << "presses\n";
    // These starts only open the windows for the presses: their times are dropped, though Start
    // still notes an RSS sample, so 10 timed runs leave 11 samples.
    for (TContender& c : both) {
        Start(compositor, c);
    }
    // Both programs take the same step before either goes on, which is what lets Turns pair their
    // presses by index.
    for (std::size_t step = 0; step < static_cast<std::size_t>(o.Presses); ++step) {
        for (TContender& c : both) {
            Press(compositor, c, step);
        }
    }
    std::cerr << "idle\n";
    Idle(compositor, {&floor, &veskora}, o.IdleSeconds);
    // Stop reads the peak RSS, so it comes after the walk and before Report, which needs that
    // figure.
    for (TContender& c : both) {
        Stop(compositor, c);
    }

    const std::string text =
        (o.Header ? bench::TableHead() : "") + bench::TableRows(Report(floor, veskora, o));
    std::cout << text;
    // Appends, so runs at several sizes and scales can build one table; the header is then wanted
    // from the first run only.
    if (!o.Rows.empty()) {
        std::ofstream(o.Rows, std::ios::app) << text;
    }
    return 0;
}

} // namespace
} // namespace wlprobe

// Catching here makes sure the stack unwinds, so the contenders are destroyed and their programs
// ended; an uncaught exception may end the process without that. A failed measurement prints no
// rows, as the table is written only at the end of Run.
int main(int argc, char** argv) {
    try {
        return wlprobe::Run(wlprobe::Parse(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "veskora_wl_probe: " << error.what() << "\n";
        return 1;
    }
}
