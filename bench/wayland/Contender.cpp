/*
 * Takes one program through its measured life on one output: start to first frame, presses, end.
 * The output's frames decide when each step is done, and the results gather in the TContender. A
 * Stop has to finish before the next Start, which waits for the same first screen and would
 * otherwise take the old window for the new one.
 */
#include "Contender.h"

#include "ProcessSample.h"
#include "kit/Launch.h"
#include "xharness/FindExecutable.h"

#include <stdexcept>
#include <string>
#include <thread>

namespace wlprobe {

namespace {

// The limit of each single wait; two messages below spell out the 20 s themselves, so they change
// with it.
constexpr auto Bound = std::chrono::seconds(20);

double Since(TClock::time_point start, TClock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// New windows go where the focus is: swaymsg focus output NAME, waited for.
void FocusOutput(const std::string& name) {
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("swaymsg");
    launch.Args = {"-q", "focus", "output", name};
    xharness::Process swaymsg(launch);
    const auto status =
        swaymsg.WaitExit(std::chrono::duration_cast<std::chrono::milliseconds>(Bound));
    if (!status || !status->IsSuccess()) {
        throw std::runtime_error("swaymsg could not focus " + name);
    }
}

} // namespace

// The copy is armed before the clock and the launch, so the program's first frame is not missed,
// and the focus change stays out of the time. The caller keeps the returned time, but the RSS
// sample is added here on every call.
double Start(TCompositor& compositor, TContender& c) {
    FocusOutput(compositor.OutputName(c.Output));
    compositor.Arm(c.Output);
    kit::ProgramCommand command;
    command.Program = c.Subject.Path;
    const auto start = TClock::now();
    c.Program = kit::StartProgram(command);
    const auto shown = compositor.WaitFor(
        c.Output, [&](const TFrame& frame) { return frame.Shows(c.Subject.First); }, Bound);
    if (!shown) {
        throw std::runtime_error(c.Subject.Name + ": no first frame (" + c.Subject.First.Name +
                                 ") within 20 s; its standard error:\n" +
                                 c.Program->StandardError());
    }
    c.FirstFrameRssKb.push_back(static_cast<double>(bench::SampleProcess(c.Program->Pid()).RssKb));
    return Since(start, *shown);
}

void Stop(TCompositor& compositor, TContender& c) {
    if (!c.Program) {
        return;
    }
    // The sample needs the process alive, so it comes before the reset that ends it. Each Stop
    // overwrites the figure, and the last one remains.
    c.PeakRssKb = bench::SampleProcess(c.Program->Pid()).PeakRssKb;
    c.Program.reset();
    const auto gone = compositor.WaitFor(
        c.Output, [&](const TFrame& frame) { return !frame.Shows(c.Subject.First); }, Bound);
    if (!gone) {
        throw std::runtime_error(c.Subject.Name + ": its window stayed after it ended");
    }
}

void Press(TCompositor& compositor, TContender& c, std::size_t step) {
    const bench::TStep& s = c.Subject.Walk.at(step);
    // Step 0 leaves screen 0; a later step leaves the screen that the step before it led to.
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
