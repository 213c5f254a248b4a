// Veskora against the console floor in one console guest (tests/e2e/console): exec to first
// frame, press to the new screen, memory and the idle cost, each subject taken by turns;
// prints a markdown table.
//   veskora_console_bench --image DIR --veskora PATH --floor PATH [--markdown FILE]
//                         [--display bochs|virtio] [--size WxH] [--rounds N]
#include "../probe/Summary.h"
#include "Guest.h"
#include "GuestSubject.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each pixel of a screen dump is compared with these for exact equality, so they must match what
// the programs draw bit for bit.
constexpr std::uint32_t Blue = 0x0000FFU;
constexpr std::uint32_t Red = 0xFF0000U;
// Counted from 0 to 9, this gives five presses to red and five back to blue, so three rounds yield
// 30 samples for each program.
constexpr int PressesPerRound = 10;

// Totals of one program over all rounds. The vectors grow by one start and ten presses a round and
// the poll figures are summed, but Cost holds a single round's reading.
struct Figures {
    std::vector<double> FirstFrames;
    std::vector<double> Presses;
    console_bench::ProcessCost Cost;
    long Polls = 0;
    double PollTime = 0;
};

// One start: its first frame, presses right and left in turn (blue and red for both, the
// floor's two colours and Veskora's first two patterns), then its cost.
void MeasureRound(console_e2e::Guest& guest, const std::string& path, const std::string& user,
                  bool withCost, Figures& figures) {
    // A fresh subject each round, so its poll counters start at zero and can simply be added to
    // the totals below.
    console_bench::GuestSubject subject(guest, path, user);
    // This has to come first: it starts the process whose id and pid the later calls on the
    // subject use.
    figures.FirstFrames.push_back(subject.StartUntil(Blue));
    for (int i = 0; i < PressesPerRound; ++i) {
        // The first frame is blue, so the first press must wait for red. Each press has to expect
        // a colour that is not yet on the screen, or the first dump would match at once and time
        // nothing.
        const bool right = i % 2 == 0;
        figures.Presses.push_back(subject.PressUntil(right ? "right" : "left", right ? Red : Blue));
    }
    if (withCost) {
        // Taken after the presses, so that the memory peak includes them. The ten seconds must
        // agree with the "idle 10 s" labels that Table prints.
        figures.Cost = subject.Cost(std::chrono::seconds(10));
    }
    // The display has to be free again before the other program starts; the floor, for one, gives
    // up if it cannot become its master.
    subject.Stop();
    figures.Polls += subject.Polls();
    figures.PollTime += subject.PollTime();
}

std::string Fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Two decimals and an x, so 30 against 20 gives "1.50x". A floor of zero gives "-" instead of a
// division by zero.
std::string Ratio(double veskora, double floor) {
    return floor > 0 ? Fixed(veskora / floor, 2) + "x" : "-";
}

// A ratio above 1 means that Veskora took more than the floor. The idle rows leave the ratio
// blank. The counts in the closing line are read from the floor alone, which is enough because
// both programs go through the same rounds.
std::string Table(const Figures& floor, const Figures& veskora) {
    const auto f1 = probe::Summarize(floor.FirstFrames);
    const auto v1 = probe::Summarize(veskora.FirstFrames);
    const auto fp = probe::Summarize(floor.Presses);
    const auto vp = probe::Summarize(veskora.Presses);
    std::ostringstream out;
    out << "| measure | floor | Veskora | Veskora / floor |\n"
        << "|---|---:|---:|---:|\n"
        << "| exec to first frame, median (ms) | " << Fixed(f1.Median) << " | " << Fixed(v1.Median)
        << " | " << Ratio(v1.Median, f1.Median) << " |\n"
        << "| exec to first frame, max (ms) | " << Fixed(f1.Max) << " | " << Fixed(v1.Max) << " | "
        << Ratio(v1.Max, f1.Max) << " |\n"
        << "| press to new screen, median (ms) | " << Fixed(fp.Median) << " | " << Fixed(vp.Median)
        << " | " << Ratio(vp.Median, fp.Median) << " |\n"
        << "| press to new screen, 90th percentile (ms) | " << Fixed(fp.P90) << " | "
        << Fixed(vp.P90) << " | " << Ratio(vp.P90, fp.P90) << " |\n"
        << "| peak RSS, VmHWM (KiB) | " << floor.Cost.PeakKb << " | " << veskora.Cost.PeakKb
        << " | "
        << Ratio(static_cast<double>(veskora.Cost.PeakKb), static_cast<double>(floor.Cost.PeakKb))
        << " |\n"
        << "| idle 10 s: CPU ticks (10 ms) | " << floor.Cost.IdleTicks << " | "
        << veskora.Cost.IdleTicks << " | |\n"
        << "| idle 10 s: times scheduled | " << floor.Cost.IdleRuns << " | "
        << veskora.Cost.IdleRuns << " | |\n";
    // The mean over both programs' dumps: 2000 ms in 100 polls prints as 20.0. The lower bound of
    // 1 keeps the division defined when no round ran.
    const double pollTime = (floor.PollTime + veskora.PollTime) /
                            static_cast<double>(std::max(1L, floor.Polls + veskora.Polls));
    out << "\n"
        << fp.Count << " presses and " << f1.Count
        << " starts of each. Resolution: one screen dump, " << Fixed(pollTime)
        << " ms on average here.\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options = {
        {"--display", "bochs"}, {"--size", "1024x768"}, {"--rounds", "3"}, {"--markdown", ""}};
    // Options come as flag and value pairs. A value given here replaces the default, and the last
    // of several equal flags wins.
    for (int i = 1; i + 1 < argc; i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    for (const char* required : {"--image", "--veskora", "--floor"}) {
        // Looking up a missing key creates an empty string, so an option left out and one given as
        // empty are refused alike.
        if (options[required].empty()) {
            std::cerr << "usage: veskora_console_bench --image DIR --veskora PATH --floor PATH"
                         " [--markdown FILE] [--display bochs|virtio] [--size WxH] [--rounds N]\n";
            return 2;
        }
    }
    console_e2e::GuestConfig config;
    config.Image = options["--image"];
    config.Display = options["--display"];
    const auto& size = options["--size"];
    // For "1024x768" the x is at index 4: the first four characters give 1024, and those from
    // index 5 on give 768.
    config.Width = std::stoi(size.substr(0, size.find('x')));
    config.Height = std::stoi(size.substr(size.find('x') + 1));
    // A wait that runs out or a program that ends badly throws, which abandons the whole run with
    // status 1 and prints no partial table.
    try {
        console_e2e::Guest guest(config);
        Figures floor;
        Figures veskora;
        const int rounds = std::stoi(options["--rounds"]);
        for (int round = 0; round < rounds; ++round) {
            // True for round 2 of 3. Each cost reading adds ten idle seconds and overwrites the
            // one before, so only the last round takes it.
            const bool last = round + 1 == rounds;
            // Taking turns spreads any slow change in the guest over both programs. The floor
            // needs root to take the display and open the input devices.
            MeasureRound(guest, options["--floor"], "root", last, floor);
            MeasureRound(guest, options["--veskora"], "veskora", last, veskora);
        }
        const std::string table = Table(floor, veskora);
        std::cout << table;
        if (!options["--markdown"].empty()) {
            std::ofstream(options["--markdown"]) << table;
        }
    } catch (const std::exception& error) {
        std::cerr << "veskora_console_bench: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
