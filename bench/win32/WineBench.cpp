// Veskora's Windows build against the Win32 floor client under Wine, in one Xvfb with no
// window manager and one wineserver for the whole run: press to new screen, exec to first
// frame, peak memory; the programs taken by turns. Prints a markdown table.
#include "ProcessSample.h"
#include "RatioTable.h"
#include "Subject.h"
#include "Summary.h"
#include "Wine.h"
#include "oracle/Patterns.h"
#include "xharness/Desktop.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The longest any single wait may take, be it for a first look, for the look after a press or for
// the bare root after a program has ended.
constexpr std::chrono::milliseconds Bound{20000};

// The defaults describe the full run. The three paths have none, and Parse refuses to return while
// one of them is empty.
struct Options {
    fs::path Prefix;
    fs::path Veskora;
    fs::path Floor;
    // When empty, the table goes to standard output alone.
    std::string Markdown;
    int Width = 1920;
    int Height = 1080;
    int Rounds = 8;   // first frames per program, and blocks of presses
    int Presses = 28; // a block: Veskora's walk from 0 to 14 and back
};

// Each check reads one pixel back from the server, and the first mismatch ends the test, so a look
// that is not up yet is turned down early. Raw values are compared, so the looks must be built for
// this server's pixel format; main passes that format in.
bool Shows(xharness::Connection& x, const bench::TLook& look) {
    return std::all_of(look.Checks.begin(), look.Checks.end(), [&](const bench::TPixelCheck& c) {
        return x.GetImage({c.X, c.Y, 1, 1}).Pixels[0] == c.Raw;
    });
}

// Converting to a double keeps the fraction: 1500 microseconds give 1.5, not 1.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One of these per program, filled over all rounds: times are pooled in the lists, while memory
// keeps only the largest reading.
struct Figures {
    std::vector<double> FirstFrames;
    std::vector<double> Presses;
    std::vector<double> IntoGrid; // presses that end on a grid screen
    long PeakRssKb = 0;
};

// Holds references to the desktop and Wine, so both must outlive it. Every measurement launches
// its own program and ends it before returning, so two programs are never measured side by side.
class Bench {
  public:
    Bench(const Options& options, xharness::Desktop& desktop, const wine::Wine& wine)
        : desktop_(desktop), wine_(wine), points_(options.Width, options.Height) {}

    [[nodiscard]] const bench::TProbePoints& Points() const { return points_; }

    // Exec to the whole first look on screen; the program is then ended and the bare root
    // awaited, so that the next start is seen from nothing.
    double FirstFrame(const bench::TSubject& subject) {
        auto& x = desktop_.X();
        // Taken before Launch, so that creating the process counts towards the first frame.
        const auto start = Clock::now();
        auto program = wine_.Launch(subject.Path);
        const bool shown = xharness::WaitUntil([&] { return Shows(x, subject.First); }, Bound,
                                               std::chrono::milliseconds(0));
        // Read before End, which keeps the shutdown and the wait for the root out of the figure.
        const auto ms = Ms(Clock::now() - start);
        if (!shown) {
            throw std::runtime_error(subject.Name + " showed no first frame");
        }
        End(*program);
        return ms;
    }

    // Started, then every press of the walk from the XTest press to its look on screen.
    void Presses(const bench::TSubject& subject, Figures& figures) {
        auto& x = desktop_.X();
        auto program = wine_.Launch(subject.Path);
        if (!xharness::WaitUntil([&] { return Shows(x, subject.First); }, Bound)) {
            throw std::runtime_error(subject.Name + " showed no first frame");
        }
        // The pointer is placed and synced before any press is timed, so the move is not charged
        // to the first one.
        desktop_.Pointer().MovePointer(points_.PointerX, points_.PointerY);
        x.Sync();
        // A press is sent only once the look of the one before has shown, so each time belongs to
        // a single press and not to a queue of them.
        for (const auto& step : subject.Walk) {
            const auto pressed = Clock::now();
            desktop_.Pointer().Click(step.Button);
            if (!xharness::WaitUntil([&] { return Shows(x, step.Look); }, Bound,
                                     std::chrono::milliseconds(0))) {
                throw std::runtime_error(subject.Name + ": " + step.Look.Name + " never showed");
            }
            figures.Presses.push_back(Ms(Clock::now() - pressed));
            // A press into a grid screen counts in both lists; IntoGrid is a subset of Presses.
            if (oracle::HasGrid(step.Screen)) {
                figures.IntoGrid.push_back(figures.Presses.back());
            }
        }
        // Sampled after the last press but before End, since the process must still exist to be
        // read. The maximum carries the highest peak from round to round.
        figures.PeakRssKb =
            std::max(figures.PeakRssKb, bench::SampleProcess(program->Pid()).PeakRssKb);
        End(*program);
    }

  private:
    // Waits for one probe pixel to return to the root colour. Without this, the next launch could
    // match pixels the old window left and report a time far too short.
    void End(xharness::Process& program) {
        program.Stop(std::chrono::milliseconds(0));
        const xharness::Rectangle cell{points_.CellX, points_.CellY, 1, 1};
        xharness::WaitUntil(
            [&] { return desktop_.X().GetImage(cell).Pixels[0] == desktop_.RootPixel(); }, Bound);
    }

    xharness::Desktop& desktop_;
    const wine::Wine& wine_;
    bench::TProbePoints points_;
};

std::string Report(const Options& o, const Figures& floor, const Figures& veskora) {
    const std::string size = bench::ScreenName(o.Width, o.Height);
    // The summaries cover every round together: 8 blocks of 28 presses make 224 times per program.
    const auto f = bench::Summarize(floor.Presses);
    const auto v = bench::Summarize(veskora.Presses);
    std::vector<bench::TRow> rows{
        bench::RatioRow("Press to new screen, median (ms)", size, f.Median, v.Median, 1.3),
        bench::RatioRow("Press to new screen, p90 (ms)", size, f.P90, v.P90, 0),
        bench::RatioRow("Press to new screen, max (ms)", size, f.Max, v.Max, 0),
    };
    // A short walk may not reach a grid screen; the row is then left out, so no empty list is
    // summarized.
    if (!veskora.IntoGrid.empty()) {
        rows.push_back(
            bench::RatioRow("Press into 13 or 14, grid complete, median (ms) (floor: all presses)",
                            size, f.Median, bench::Summarize(veskora.IntoGrid).Median, 1.3));
    }
    rows.push_back(
        bench::RatioRow("Exec to first frame, median of " + std::to_string(o.Rounds) + " (ms)",
                        size, bench::Summarize(floor.FirstFrames).Median,
                        bench::Summarize(veskora.FirstFrames).Median, 2.0));
    rows.push_back(bench::RatioRow("Peak RSS after the walk (kB)", size,
                                   static_cast<double>(floor.PeakRssKb),
                                   static_cast<double>(veskora.PeakRssKb), 0, 0));
    rows.push_back({"Size of the .exe (bytes)", "", std::to_string(fs::file_size(o.Floor)),
                    std::to_string(fs::file_size(o.Veskora)), "", "", ""});
    return bench::TableHead() + bench::TableRows(rows);
}

// Arguments apply from left to right and the later one wins: "--smoke --rounds 3" gives 800 by
// 600, 4 presses and 3 rounds, while "--rounds 3 --smoke" goes back to 1 round.
Options Parse(int argc, char** argv) {
    Options o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Takes the argument after the current one and moves i onto it, so the loop's own step
        // then passes over it. With "--rounds 3" at the front, i goes from 0 to 1 here and to 2 in
        // the loop.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                throw std::runtime_error(args[i] + " wants a value");
            }
            return args[++i];
        };
        if (args[i] == "--smoke") {
            o.Width = 800;
            o.Height = 600;
            o.Rounds = 1;
            o.Presses = 4;
        } else if (args[i] == "--prefix") {
            o.Prefix = fs::absolute(value());
        } else if (args[i] == "--veskora") {
            o.Veskora = fs::absolute(value());
        } else if (args[i] == "--floor") {
            o.Floor = fs::absolute(value());
        } else if (args[i] == "--markdown") {
            o.Markdown = value();
        } else if (args[i] == "--rounds") {
            o.Rounds = std::stoi(value());
        } else if (args[i] == "--size") {
            const auto size = value();
            // For "1920x1080" the x is at index 4: the first four characters give the width, those
            // from index 5 the height.
            o.Width = std::stoi(size.substr(0, size.find('x')));
            o.Height = std::stoi(size.substr(size.find('x') + 1));
        } else {
            throw std::runtime_error("unknown argument " + args[i]);
        }
    }
    if (o.Prefix.empty() || o.Veskora.empty() || o.Floor.empty()) {
        throw std::runtime_error("usage: veskora_wine_bench --prefix DIR --veskora EXE --floor "
                                 "EXE [--smoke] [--size WxH] [--rounds N] [--markdown FILE]");
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options o = Parse(argc, argv);
        xharness::DesktopOptions desktopOptions;
        desktopOptions.Server.Width = o.Width;
        desktopOptions.Server.Height = o.Height;
        desktopOptions.WithWindowManager = false;
        xharness::Desktop desktop(desktopOptions);
        // Needs the display of the server just started, so the desktop has to come first.
        const wine::Wine wine(o.Prefix, desktop.Server().Display());
        Bench bench(o, desktop, wine);
        const auto& format = desktop.X().Format();
        const auto floorSubject =
            bench::FloorSubject(o.Floor.string(), bench.Points(), format, o.Presses);
        const auto veskoraSubject =
            bench::VeskoraSubject(o.Veskora.string(), bench.Points(), format, o.Presses);
        // Not counted: the first start of the run brings up Wine's desktop process.
        (void)bench.FirstFrame(floorSubject);
        (void)bench.FirstFrame(veskoraSubject);
        Figures floor;
        Figures veskora;
        // Progress goes to standard error, which leaves only the table on standard output.
        std::cerr << "exec to first frame\n";
        // Alternating within each round spreads a slow drift in the machine's load over both
        // programs instead of letting it fall on one.
        for (int round = 0; round < o.Rounds; ++round) {
            floor.FirstFrames.push_back(bench.FirstFrame(floorSubject));
            veskora.FirstFrames.push_back(bench.FirstFrame(veskoraSubject));
        }
        std::cerr << "presses\n";
        for (int round = 0; round < o.Rounds; ++round) {
            bench.Presses(floorSubject, floor);
            bench.Presses(veskoraSubject, veskora);
        }
        // Reached only when every measurement succeeded; a look that never showed throws, and no
        // partial table is printed.
        const auto report = Report(o, floor, veskora);
        std::cout << report;
        if (!o.Markdown.empty()) {
            std::ofstream(o.Markdown) << report;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "veskora_wine_bench: " << e.what() << "\n";
        return 1;
    }
}
