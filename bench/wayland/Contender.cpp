/*
 * Takes one program through its measured life on one output. Start forks it and waits for its
 * first look, Press clicks and waits for the look of that step, and Stop ends the process and
 * waits for the first look to go. Start and Press arm a copy, read the clock and only then act;
 * the end time comes from the frame that passed. Start has to come before Press, and Pid tells
 * Stop whether a process is there to end.
 */
#include "Contender.h"

#include "ProcessSample.h"

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wlprobe {

namespace {

// The error texts below spell out 20 s, so they change together with this.
constexpr auto Bound = std::chrono::seconds(20);

double Since(TClock::time_point start, TClock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// New windows go where the focus is: swaymsg focus output NAME, waited for.
void FocusOutput(const std::string& name) {
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("swaymsg", "swaymsg", "-q", "focus", "output", name.c_str(),
               static_cast<char*>(nullptr));
        // Not exit: the child must not run the probe's exit handlers or flush its copied buffers.
        // The 127 reaches the parent as a nonzero status.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0) {
        throw std::runtime_error("swaymsg could not focus " + name);
    }
}

} // namespace

long RssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // "VmRSS:   5120 kB" gives 5120: stol skips the blanks and stops at the unit.
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("process " + std::to_string(pid) + " is gone");
}

double Start(TCompositor& compositor, TContender& c) {
    FocusOutput(compositor.OutputName(c.Output));
    // Before the clock, so that setting up the copy is not timed, and before fork, so that no
    // frame slips by.
    compositor.Arm(c.Output);
    const auto start = TClock::now();
    c.Pid = fork();
    if (c.Pid == 0) {
        execl(c.Subject.Path.c_str(), c.Subject.Path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (c.Pid < 0) {
        throw std::runtime_error("cannot start " + c.Subject.Path);
    }
    const auto shown = compositor.WaitFor(
        c.Output, [&](const TFrame& frame) { return frame.Shows(c.Subject.First); }, Bound);
    if (!shown) {
        throw std::runtime_error(c.Subject.Name + ": no first frame (" + c.Subject.First.Name +
                                 ") within 20 s");
    }
    c.FirstFrameRssKb.push_back(static_cast<double>(RssKb(c.Pid)));
    return Since(start, *shown);
}

void Stop(TCompositor& compositor, TContender& c) {
    if (c.Pid <= 0) {
        return;
    }
    // Sampled before the kill, while the process still has its memory figures.
    c.PeakRssKb = probe::SampleProcess(c.Pid).PeakRssKb;
    kill(c.Pid, SIGTERM);
    waitpid(c.Pid, nullptr, 0);
    // Makes a second Stop return at once.
    c.Pid = -1;
    const auto gone = compositor.WaitFor(
        c.Output, [&](const TFrame& frame) { return !frame.Shows(c.Subject.First); }, Bound);
    if (!gone) {
        throw std::runtime_error(c.Subject.Name + ": its window stayed after it ended");
    }
}

void Press(TCompositor& compositor, TContender& c, std::size_t step) {
    const probe::TStep& s = c.Subject.Walk.at(step);
    // The walk begins on screen 0; later steps begin where the step before ended.
    const int from = step == 0 ? 0 : c.Subject.Walk.at(step - 1).Screen;
    compositor.MoveTo(c.Output, c.Points.PointerX, c.Points.PointerY);
    // What the move itself brings (enter, the cursor) is drawn before the press.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    compositor.Arm(c.Output);
    const auto start = TClock::now();
    compositor.Click(s.Button);
    const auto shown = compositor.WaitFor(
        c.Output, [&](const TFrame& frame) { return frame.Shows(s.Look); }, Bound);
    if (!shown) {
        throw std::runtime_error(c.Subject.Name + ": " + s.Look.Name + " not shown within 20 s");
    }
    c.Presses.push_back({from, s.Screen, Since(start, *shown)});
}

} // namespace wlprobe
