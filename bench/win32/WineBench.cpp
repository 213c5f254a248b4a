// Veskora's Windows build against the Win32 floor client under Wine, in one Xvfb with no
// window manager and one wineserver for the whole run: press to new screen, exec to first
// frame, peak memory; the programs taken by turns. Prints a markdown table.
#include "Wine.h"
#include "oracle/Patterns.h"
#include "xharness/Desktop.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The longest wait for a look to appear, and for the bare root to return after a program ends.
constexpr std::chrono::milliseconds Bound{20000};

// The three paths must be given. Width and Height set both the size of the X server and the places
// where pixels are read, so the two agree.
struct Options {
    fs::path Prefix;
    fs::path Veskora;
    fs::path Floor;
    std::string Markdown;
    int Width = 1920;
    int Height = 1080;
    int Rounds = 8;   // first frames per program, and blocks of presses
    int Presses = 28; // a block: Veskora right from 0 to 14 and back
};

// Pixels that must all show their value for a screen to count as there.
struct Look {
    // One-pixel rectangles, each with the value expected there, already in the server's pixel
    // format so that it compares directly with what GetImage returns.
    std::vector<std::pair<xharness::Rectangle, std::uint32_t>> Points;
};

// After is the look that stops the clock for this press. IntoGrid stays false unless the walk sets
// it, as the floor's walk never does.
struct Step {
    int Button = 3; // X button: 1 left, 3 right
    Look After;
    bool IntoGrid = false;
};

struct Walk {
    Look First;
    std::vector<Step> Steps;
};

// The centre; on the grid screens also the last horizontal line inside a cell and the frame's
// bottom-right corner, so that a press counts until the grid is complete.
Look ScreenLook(int screen, const Options& o, const xharness::PixelFormat& format) {
    Look look;
    const auto at = [](int x, int y) { return xharness::Rectangle{x, y, 1, 1}; };
    // At 1920 x 1080 this is the pixel 1080, 607: a sixteenth of the screen right of and below the
    // exact middle.
    look.Points.emplace_back(at(o.Width / 2 + o.Width / 16, o.Height / 2 + o.Height / 16),
                             format.FromRgb(oracle::Background(screen)));
    if (oracle::HasGrid(screen)) {
        const auto line = format.FromRgb(oracle::GridRgb(screen));
        const auto rows = oracle::GridLines(o.Height);
        // The last line but one. With fewer than two lines the index wraps round and at() throws
        // instead of reading outside the list.
        look.Points.emplace_back(at(o.Width / 16, rows.at(rows.size() - 2)), line);
        look.Points.emplace_back(at(o.Width - 1, o.Height - 1), line);
    }
    return look;
}

// Presses 1 to 14 go right to screens 1 to 14, then the left button leads back: press 15 has phase
// 15 and shows 28 - 15 = 13, press 27 shows 1. Press 28 has phase 0, and the outer remainder turns
// its 28 into screen 0. Each block thus ends where it began.
Walk VeskoraWalk(const Options& o, const xharness::PixelFormat& format) {
    Walk walk{ScreenLook(0, o, format), {}};
    for (int press = 1; press <= o.Presses; ++press) {
        const int phase = press % 28;
        const bool right = phase != 0 && phase <= 14;
        const int screen = right ? phase : (28 - phase) % 28;
        walk.Steps.push_back(
            {right ? 3 : 1, ScreenLook(screen, o, format), oracle::HasGrid(screen)});
    }
    return walk;
}

// The floor has two colours, so its looks alternate between screens 1 and 0. Its blue and red must
// be the backgrounds of screens 0 and 1, or the waits would run out. It swaps on either button;
// odd presses use the right one, even presses the left.
Walk FloorWalk(const Options& o, const xharness::PixelFormat& format) {
    Walk walk{ScreenLook(0, o, format), {}};
    for (int press = 1; press <= o.Presses; ++press) {
        walk.Steps.push_back({press % 2 != 0 ? 3 : 1, ScreenLook(press % 2, o, format)});
    }
    return walk;
}

// Stops at the first pixel that differs, so a screen that has not changed yet usually costs one
// read. A look without points would count as shown at once; ScreenLook always puts in at least
// one.
bool Shows(xharness::Connection& x, const Look& look) {
    return std::all_of(look.Points.begin(), look.Points.end(), [&](const auto& point) {
        return x.GetImage(point.first).Pixels[0] == point.second;
    });
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Must be asked while the process lives, since its /proc entry goes with it. stol skips the blanks
// after the colon and stops before the unit. Gives 0 if the file or the line is not there.
long PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Gathers over all rounds of one program. Each time in IntoGrid is in Presses as well, and
// PeakRssKb is the highest of the rounds.
struct Figures {
    std::vector<double> FirstFrames;
    std::vector<double> Presses;
    std::vector<double> IntoGrid; // presses that end on 13 or 14
    long PeakRssKb = 0;
};

// Keeps references only, so the options, the desktop and the Wine object must outlive it; main
// declares them first.
class Bench {
  public:
    Bench(const Options& options, xharness::Desktop& desktop, const wine::Wine& wine)
        : o_(options), desktop_(desktop), wine_(wine) {}

    // Exec to the whole first look on screen; the program is then ended and the bare root
    // awaited, so that the next start is seen from nothing.
    double FirstFrame(const fs::path& exe, const Walk& walk) {
        auto& x = desktop_.X();
        // The clock starts before the launch, so creating the process is part of the figure.
        const auto start = Clock::now();
        auto program = wine_.Launch(exe);
        // The timed waits pass a zero here, while the untimed ones leave the argument at its
        // default.
        const bool shown = xharness::WaitUntil([&] { return Shows(x, walk.First); }, Bound,
                                               std::chrono::milliseconds(0));
        // Read before End, so that stopping the program is not counted.
        const auto ms = Ms(Clock::now() - start);
        if (!shown) {
            throw std::runtime_error(exe.filename().string() + " showed no first frame");
        }
        End(*program);
        return ms;
    }

    // Started, then every press of the walk from the XTest press to its look on screen.
    void Presses(const fs::path& exe, const Walk& walk, Figures& figures) {
        auto& x = desktop_.X();
        auto program = wine_.Launch(exe);
        if (!xharness::WaitUntil([&] { return Shows(x, walk.First); }, Bound)) {
            throw std::runtime_error(exe.filename().string() + " showed no first frame");
        }
        // The pointer is put over the window and the move synced before the first clock starts, so
        // neither falls into the time of a press.
        desktop_.Pointer().MovePointer(o_.Width / 2, o_.Height / 2);
        x.Sync();
        for (const auto& step : walk.Steps) {
            const auto pressed = Clock::now();
            desktop_.Pointer().Click(step.Button);
            // The next press waits for this look, so presses never overlap. Neighbouring steps
            // need different looks: if the old screen already matched, the wait would end before
            // anything was painted.
            if (!xharness::WaitUntil([&] { return Shows(x, step.After); }, Bound,
                                     std::chrono::milliseconds(0))) {
                throw std::runtime_error(exe.filename().string() + ": a press showed nothing");
            }
            figures.Presses.push_back(Ms(Clock::now() - pressed));
            if (step.IntoGrid) {
                figures.IntoGrid.push_back(figures.Presses.back());
            }
        }
        // Read after the last press, when the peak covers the whole walk, and before End, while
        // the process still exists.
        figures.PeakRssKb = std::max(figures.PeakRssKb, PeakRssKb(program->Pid()));
        End(*program);
    }

  private:
    // Both walks begin with the look of screen 0. If the old window were still up at the next
    // launch, its pixels could pass for the new program's first frame, hence the wait for the
    // root's own pixel.
    void End(xharness::Process& program) {
        program.Stop(std::chrono::milliseconds(0));
        const xharness::Rectangle centre{o_.Width / 2, o_.Height / 2, 1, 1};
        xharness::WaitUntil(
            [&] { return desktop_.X().GetImage(centre).Pixels[0] == desktop_.RootPixel(); }, Bound);
    }

    const Options& o_;
    xharness::Desktop& desktop_;
    const wine::Wine& wine_;
};

// Picks a measured value by nearest rank and never interpolates. It sorts its own copy, so the
// caller's order stays. No values give 0.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Adding just under one before the cut rounds up: 224 values at 0.9 give 201.6, so rank 202,
    // while 8 values at 0.5 give exactly rank 4, the lower of the two middle ones. The clamp keeps
    // the rank between 1 and the size.
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string Fixed(double value, int decimals = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Report(const Options& o, const Figures& floor, const Figures& veskora) {
    std::ostringstream md;
    const std::string size = std::to_string(o.Width) + " x " + std::to_string(o.Height);
    md << "| Measure | Screen | Floor | Veskora | Veskora / floor | Target | Met |\n"
       << "|---|---|---:|---:|---:|---|---|\n";
    // A target of 0 marks a row that is only reported: its Target and Met columns stay empty.
    const auto row = [&](const std::string& name, double f, double v, double target,
                         int decimals = 2) {
        const double ratio = f > 0 ? v / f : 0;
        md << "| " << name << " | " << size << " | " << Fixed(f, decimals) << " | "
           << Fixed(v, decimals) << " | " << Fixed(ratio) << "x | "
           << (target > 0 ? "≤ " + Fixed(target, 1) + "x" : "") << " | "
           << (target > 0 ? (ratio <= target ? "yes" : "no") : "") << " |\n";
    };
    row("Press to new screen, median (ms)", Quantile(floor.Presses, 0.5),
        Quantile(veskora.Presses, 0.5), 1.3);
    row("Press to new screen, p90 (ms)", Quantile(floor.Presses, 0.9),
        Quantile(veskora.Presses, 0.9), 0);
    row("Press to new screen, max (ms)", Quantile(floor.Presses, 1.0),
        Quantile(veskora.Presses, 1.0), 0);
    // A short walk may never reach the grid, as with the 4 presses of --smoke, and then the row is
    // left out. The floor has no grid, so all its presses stand in the other column.
    if (!veskora.IntoGrid.empty()) {
        row("Press into 13 or 14, grid complete, median (ms) (floor: all presses)",
            Quantile(floor.Presses, 0.5), Quantile(veskora.IntoGrid, 0.5), 1.3);
    }
    row("Exec to first frame, median of " + std::to_string(o.Rounds) + " (ms)",
        Quantile(floor.FirstFrames, 0.5), Quantile(veskora.FirstFrames, 0.5), 2.0);
    row("Peak RSS after the walk (kB)", static_cast<double>(floor.PeakRssKb),
        static_cast<double>(veskora.PeakRssKb), 0, 0);
    md << "| Size of the .exe (bytes) | | " << fs::file_size(o.Floor) << " | "
       << fs::file_size(o.Veskora) << " | | | |\n";
    return md.str();
}

Options Parse(int argc, char** argv) {
    Options o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Moves i on to the value, so the loop continues behind it.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                throw std::runtime_error(args[i] + " wants a value");
            }
            return args[++i];
        };
        // Options apply in the order given: a --size or --rounds after --smoke overrides its
        // figures, one before it is overwritten.
        if (args[i] == "--smoke") {
            o.Width = 800;
            o.Height = 600;
            o.Rounds = 1;
            o.Presses = 4;
        } else if (args[i] == "--prefix") {
            // Made absolute at once, against the directory the bench was started in, so the path
            // no longer depends on the working directory.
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
            // "1280x720" is cut at the x into 1280 and 720.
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
        const wine::Wine wine(o.Prefix, desktop.Server().Display());
        Bench bench(o, desktop, wine);
        // The walks hold ready pixel values, so they can only be built once the server is up and
        // its format known.
        const auto& format = desktop.X().Format();
        const Walk floorWalk = FloorWalk(o, format);
        const Walk veskoraWalk = VeskoraWalk(o, format);
        // Not counted: the first start of the run brings up Wine's desktop process.
        (void)bench.FirstFrame(o.Floor, floorWalk);
        (void)bench.FirstFrame(o.Veskora, veskoraWalk);
        Figures floor;
        Figures veskora;
        std::cerr << "exec to first frame\n";
        // One start of each program per round, so a slow spell of the machine tends to fall on
        // both.
        for (int round = 0; round < o.Rounds; ++round) {
            floor.FirstFrames.push_back(bench.FirstFrame(o.Floor, floorWalk));
            veskora.FirstFrames.push_back(bench.FirstFrame(o.Veskora, veskoraWalk));
        }
        std::cerr << "presses\n";
        // Here the turns are whole walks, each in a newly started program: 8 rounds of 28 presses
        // give 224 times per program.
        for (int round = 0; round < o.Rounds; ++round) {
            bench.Presses(o.Floor, floorWalk, floor);
            bench.Presses(o.Veskora, veskoraWalk, veskora);
        }
        const auto report = Report(o, floor, veskora);
        std::cout << report;
        // Replaces whatever the file held before, as the report is a whole table with its own
        // header.
        if (!o.Markdown.empty()) {
            std::ofstream(o.Markdown) << report;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "veskora_wine_bench: " << e.what() << "\n";
        return 1;
    }
}
