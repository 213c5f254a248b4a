// Veskora against the console floor in one console guest (tests/e2e/console): exec to first
// frame, press to the new screen, memory and the idle cost, each subject taken by turns;
// prints a markdown table.
//   veskora_console_bench --image DIR --veskora PATH --floor PATH [--markdown FILE]
//                         [--display bochs|virtio] [--size WxH] [--rounds N]
#include "Guest.h"
#include "GuestSubject.h"
#include "RatioTable.h"
#include "Summary.h"
#include "oracle/Patterns.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Kept even so that a round ends on the pattern it began with: i runs 0 to 9, five presses right
// and five left. Three rounds give 30 presses for each subject.
constexpr int PressesPerRound = 10;

// The colour of a pattern as QEMU's screen dump holds it, 0xRRGGBB.
std::uint32_t Dumped(int pattern) {
    const auto rgb = oracle::Background(pattern);
    // Each channel is widened before its shift so that the shift is done unsigned. R 1, G 2, B 3
    // gives 0x010203.
    return static_cast<std::uint32_t>(rgb.R) << 16U | static_cast<std::uint32_t>(rgb.G) << 8U |
           rgb.B;
}

// What one subject gathers over all its rounds. The vectors and poll sums grow with each round,
// while Cost is set by the single round that asks for it and stays zero until then.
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
    // A new subject each round, so its poll counts start at zero and can simply be added to the
    // sums below.
    console_bench::GuestSubject subject(guest, path, user);
    figures.FirstFrames.push_back(subject.StartUntil(Dumped(0)));
    for (int i = 0; i < PressesPerRound; ++i) {
        const bool right = i % 2 == 0;
        figures.Presses.push_back(
            subject.PressUntil(right ? "right" : "left", Dumped(right ? 1 : 0)));
    }
    // Sampled after the presses and before Stop, because the process's /proc files go away with
    // it. Adds ten seconds to the round.
    if (withCost) {
        figures.Cost = subject.Cost(std::chrono::seconds(10));
    }
    subject.Stop();
    figures.Polls += subject.Polls();
    figures.PollTime += subject.PollTime();
}

std::string Table(const Figures& floor, const Figures& veskora, const std::string& screen) {
    const auto f1 = bench::Summarize(floor.FirstFrames);
    const auto v1 = bench::Summarize(veskora.FirstFrames);
    const auto fp = bench::Summarize(floor.Presses);
    const auto vp = bench::Summarize(veskora.Presses);
    const std::string idle = " over 10 s idle";
    // A limit of 0 or nullopt leaves the Target and Met cells empty, so these rows show figures
    // without judging them.
    const std::vector<bench::TRow> rows{
        bench::RatioRow("Exec to first frame, median (ms)", screen, f1.Median, v1.Median, 0, 1),
        bench::RatioRow("Exec to first frame, max (ms)", screen, f1.Max, v1.Max, 0, 1),
        bench::RatioRow("Press to new screen, median (ms)", screen, fp.Median, vp.Median, 0, 1),
        bench::RatioRow("Press to new screen, p90 (ms)", screen, fp.P90, vp.P90, 0, 1),
        bench::RatioRow("Peak RSS, VmHWM (kB)", screen, static_cast<double>(floor.Cost.PeakKb),
                        static_cast<double>(veskora.Cost.PeakKb), 0, 0),
        bench::CountRow("CPU ticks (10 ms)" + idle, screen, floor.Cost.IdleTicks,
                        veskora.Cost.IdleTicks, std::nullopt),
        bench::CountRow("Wake-ups (context switches)" + idle, screen, floor.Cost.IdleSwitches,
                        veskora.Cost.IdleSwitches, std::nullopt),
    };
    // Total time over total dumps, so a subject polled more often weighs more: 300 ms in 10 polls
    // and 900 ms in 20 give 40 ms. With no rounds, max keeps the divisor at 1.
    const double pollTime = (floor.PollTime + veskora.PollTime) /
                            static_cast<double>(std::max(1L, floor.Polls + veskora.Polls));
    // Both counts come from the floor's figures and hold for each subject, since the two go
    // through the same rounds.
    return bench::TableHead() + bench::TableRows(rows) + "\n" + std::to_string(fp.Count) +
           " presses and " + std::to_string(f1.Count) +
           " starts of each. Resolution: one screen dump, " + bench::Fixed(pollTime, 1) +
           " ms on average here.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options = {
        {"--display", "bochs"}, {"--size", "1024x768"}, {"--rounds", "3"}, {"--markdown", ""}};
    // Options come in pairs of name and value; a last name without a value is not read, and a
    // later pair replaces an earlier one or a default.
    for (int i = 1; i + 1 < argc; i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    // Looking up an option that was not given inserts an empty string, so absent and empty are
    // refused alike.
    for (const char* required : {"--image", "--veskora", "--floor"}) {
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
    // For "1024x768" the x is at 4: the first four characters give 1024, and those from 5 on give
    // 768.
    config.Width = std::stoi(size.substr(0, size.find('x')));
    config.Height = std::stoi(size.substr(size.find('x') + 1));
    try {
        // One guest serves every round and is up before the first start is timed.
        console_e2e::Guest guest(config);
        Figures floor;
        Figures veskora;
        const int rounds = std::stoi(options["--rounds"]);
        for (int round = 0; round < rounds; ++round) {
            // Only the last round pays for the idle stretch, so it is spent once per subject
            // however many rounds there are.
            const bool last = round + 1 == rounds;
            MeasureRound(guest, options["--floor"], "root", last, floor);
            MeasureRound(guest, options["--veskora"], "veskora", last, veskora);
        }
        const std::string table =
            Table(floor, veskora, bench::ScreenName(config.Width, config.Height));
        std::cout << table;
        if (!options["--markdown"].empty()) {
            std::ofstream(options["--markdown"]) << table;
        }
    } catch (const std::exception& error) {
        // A failure in either subject ends the whole run without a table; 1 tells it apart from
        // the 2 of wrong usage.
        std::cerr << "veskora_console_bench: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
