#include "Measure.h"

#include "Session.h"
#include "oracle/Patterns.h"

#include <iostream>
#include <thread>

namespace probe {

namespace {

// Presses are taken by turns, so that a slow spell of the machine falls on both programs alike.
constexpr std::size_t PressesPerTurn = 1;
// Fills with and without the grid by the server alone, on the floor's server after the walks.
constexpr std::size_t ServerGridDraws = 80;

std::string Name(TScreenSize size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

// One program on its own server, with what was measured of it so far.
struct TContender {
    TSession Session;
    bench::TSubject Subject;
    std::vector<double> FirstFrames;
    std::vector<TPressTime> Presses;
};

std::vector<double> Only(const std::vector<TPressTime>& times, int screen) {
    std::vector<double> picked;
    for (const auto& t : times) {
        if (screen < 0 || t.Screen == screen) {
            picked.push_back(t.Milliseconds);
        }
    }
    return picked;
}

TProgramFigures FiguresOf(TContender& c) {
    TProgramFigures figures;
    figures.FirstFrame = bench::Summarize(c.FirstFrames);
    figures.Press = bench::Summarize(Only(c.Presses, -1));
    figures.IntoGrid13 = bench::Summarize(Only(c.Presses, 13));
    figures.IntoGrid14 = bench::Summarize(Only(c.Presses, 14));
    figures.PeakRssKb = c.Session.Sample().PeakRssKb;
    return figures;
}

// Exec to first frame, the programs by turns.
void MeasureFirstFrames(TContender& floor, TContender& veskora, int runs) {
    for (int run = 0; run < runs; ++run) {
        for (TContender* c : {&floor, &veskora}) {
            c->FirstFrames.push_back(c->Session.ExecToFirstFrame(c->Subject));
        }
    }
}

// Both programs started for good, then their walks by turns.
void MeasurePresses(TContender& floor, TContender& veskora, std::size_t presses) {
    for (TContender* c : {&floor, &veskora}) {
        c->Session.Start(c->Subject);
    }
    for (std::size_t first = 0; first < presses; first += PressesPerTurn) {
        for (TContender* c : {&floor, &veskora}) {
            const auto times = c->Session.Walk(c->Subject, first, PressesPerTurn);
            c->Presses.insert(c->Presses.end(), times.begin(), times.end());
        }
    }
}

// Both programs sit with no input over the same seconds, counted from when what the last
// press left to do has long been done.
void MeasureIdle(TContender& floor, TContender& veskora, int seconds, TSizeFigures& figures) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto floorBefore = floor.Session.Sample();
    const auto veskoraBefore = veskora.Session.Sample();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto floorAfter = floor.Session.Sample();
    const auto veskoraAfter = veskora.Session.Sample();
    figures.Floor.IdleTicks = floorAfter.CpuTicks - floorBefore.CpuTicks;
    figures.Floor.IdleSwitches = floorAfter.Switches - floorBefore.Switches;
    figures.Veskora.IdleTicks = veskoraAfter.CpuTicks - veskoraBefore.CpuTicks;
    figures.Veskora.IdleSwitches = veskoraAfter.Switches - veskoraBefore.Switches;
}

TSizeFigures MeasureSize(const TProbeOptions& options, TScreenSize size) {
    TContender floor{TSession(size.Width, size.Height), {}, {}, {}};
    TContender veskora{TSession(size.Width, size.Height), {}, {}, {}};
    const auto presses = static_cast<std::size_t>(options.Presses);
    floor.Subject = bench::FloorSubject(options.Floor, floor.Session.Points(),
                                        floor.Session.Format(), options.Presses);
    veskora.Subject = bench::VeskoraSubject(options.Veskora, veskora.Session.Points(),
                                            veskora.Session.Format(), options.Presses);
    std::cerr << Name(size) << ": exec to first frame\n";
    MeasureFirstFrames(floor, veskora, options.FirstFrameRuns);
    std::cerr << Name(size) << ": presses\n";
    MeasurePresses(floor, veskora, presses);
    TSizeFigures figures{size, FiguresOf(floor), FiguresOf(veskora), {}, {}, {}};
    std::cerr << Name(size) << ": the grid drawn by the server alone\n";
    const auto server = floor.Session.ServerGrid(ServerGridDraws);
    figures.ServerFill = bench::Summarize(server.Fill);
    figures.ServerFillAndGrid = bench::Summarize(server.FillAndGrid);
    std::vector<double> intoGrid;
    for (const auto& t : veskora.Presses) {
        if (oracle::HasGrid(t.Screen)) {
            intoGrid.push_back(t.Milliseconds);
        }
    }
    figures.IntoGrid = bench::Summarize(intoGrid);
    std::cerr << Name(size) << ": idle, " << options.IdleSeconds << " s\n";
    MeasureIdle(floor, veskora, options.IdleSeconds, figures);
    return figures;
}

} // namespace

std::vector<TSizeFigures> MeasureAll(const TProbeOptions& options) {
    std::vector<TSizeFigures> all;
    for (const auto& size : options.Sizes) {
        all.push_back(MeasureSize(options, size));
    }
    return all;
}

} // namespace probe
