/*
 * Runs one program in the guest and times it from the host by taking screen dumps until one is
 * wholly in the expected colour. StartUntil has to come first: it sets the id that Stop signals
 * and the pid whose /proc files Cost reads. Presses and Cost follow while the program runs, and
 * Stop ends it. A wait that runs out, an unreadable file or a bad exit throws, which leaves the
 * caller no figure.
 */
#include "GuestSubject.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace console_bench {

namespace {

using Clock = std::chrono::steady_clock;

// A bound on every wait, not a measurement: far above what either program takes.
constexpr auto ScreenBound = std::chrono::seconds(60);

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

GuestSubject::GuestSubject(console_e2e::Guest& guest, std::string path, std::string user)
    : guest_(guest), path_(std::move(path)), user_(std::move(user)) {}

void GuestSubject::WaitForScreen(std::uint32_t rgb) {
    const auto deadline = Clock::now() + ScreenBound;
    for (;;) {
        const auto start = Clock::now();
        const auto screen = guest_.Screen();
        // Only the dump is counted here, not the comparison of its pixels.
        pollTime_ += MillisecondsSince(start);
        ++polls_;
        if (std::all_of(screen.Pixels.begin(), screen.Pixels.end(),
                        [rgb](std::uint32_t pixel) { return pixel == rgb; })) {
            return;
        }
        // Checked after a look, so at least one dump is always taken.
        if (Clock::now() > deadline) {
            throw std::runtime_error(path_ + " did not fill the screen in time");
        }
    }
}

double GuestSubject::StartUntil(std::uint32_t rgb) {
    const auto start = Clock::now();
    id_ = guest_.Line().Start(user_, {path_});
    WaitForScreen(rgb);
    // Read before the pid is asked for, so that request is not part of the figure.
    const double taken = MillisecondsSince(start);
    pid_ = guest_.Line().Pid(id_);
    return taken;
}

double GuestSubject::PressUntil(const std::string& button, std::uint32_t rgb) {
    // Well apart, so that neither program is still busy with the last one (and past the
    // guest's own gap between a release and a press).
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto start = Clock::now();
    guest_.Button(button, true);
    WaitForScreen(rgb);
    const double taken = MillisecondsSince(start);
    // The release comes after the time is taken and is not counted in it.
    guest_.Button(button, false);
    return taken;
}

std::string GuestSubject::ReadFile(const std::string& path) {
    const auto exit = guest_.Line().Shell("cat " + path);
    if (exit.Status != 0 || exit.Lines.empty()) {
        throw std::runtime_error("the guest could not read " + path + ": " + exit.Text());
    }
    return exit.Text();
}

bench::TProcessSample GuestSubject::Sample() {
    const std::string proc = "/proc/" + std::to_string(pid_);
    const std::string stat = ReadFile(proc + "/stat");
    return bench::ParseProcessSample(stat, ReadFile(proc + "/status"));
}

ProcessCost GuestSubject::Cost(std::chrono::milliseconds idle) {
    const auto before = Sample();
    std::this_thread::sleep_for(idle);
    const auto after = Sample();
    // Memory is the later sample's own value, ticks and switches are differences: 40 ticks before
    // and 43 after give 3.
    return {after.PeakRssKb, after.RssKb, after.CpuTicks - before.CpuTicks,
            after.Switches - before.Switches};
}

void GuestSubject::Stop() {
    guest_.Line().Signal(id_, "TERM");
    const auto exit = guest_.Line().WaitExit(id_, ScreenBound);
    // No exit within the bound and a non-zero status fail alike.
    if (!exit || exit->Status != 0) {
        throw std::runtime_error(path_ + " did not end with 0 on SIGTERM");
    }
    // The console's own picture back, before the next start is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

} // namespace console_bench
