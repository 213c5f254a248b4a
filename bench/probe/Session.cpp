/*
 * Runs one program at a time on an X server of its own and times how long the screen takes to show
 * what is expected. The constructor leaves a bare root window in a known colour, and
 * ExecToFirstFrame returns to that state, so it can be repeated. Start must come before Walk and
 * Sample, which throw without a running program.
 */
#include "Session.h"

#include "kit/Launch.h"

#include <stdexcept>

namespace probe {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds FrameTimeout{10000};

double Between(TPixelReader::TClock::time_point from, TPixelReader::TClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

xharness::ServerOptions ServerOf(int width, int height) {
    xharness::ServerOptions options;
    options.Width = width;
    options.Height = height;
    return options;
}

// Bits outside the three masks carry no colour, so the reader drops them before it compares.
std::uint32_t UsedBits(const xharness::PixelFormat& format) {
    return format.RedMask | format.GreenMask | format.BlueMask;
}

} // namespace

// Members are built in the order the class declares them: the server first, then the connection to
// it, then the input and the reader that use the connection.
TSession::TSession(int width, int height)
    : points_(width, height), server_(ServerOf(width, height)), connection_(server_.Display()),
      input_(connection_),
      reader_(connection_.Raw(), connection_.Root(), UsedBits(connection_.Format())) {
    connection_.SetRootBackground(bench::RootPixel(Format()));
    input_.MovePointer(points_.PointerX, points_.PointerY);
    reader_.WaitFor(bench::RootLook(points_, Format()), FrameTimeout);
}

std::unique_ptr<xharness::Process> TSession::StartOf(const bench::TSubject& subject) const {
    kit::ProgramCommand command;
    command.Program = subject.Path;
    // The probe may itself run in a Wayland session; without this variable the program is not led
    // there instead of to this server.
    command.Env.Set("DISPLAY", server_.Display()).Unset("WAYLAND_DISPLAY");
    return kit::StartProgram(command);
}

TPixelReader::TClock::time_point TSession::AwaitFirstFrame(xharness::Process& process,
                                                           const bench::TSubject& subject) {
    // A timeout alone says little, so the error is thrown again with the program's name, its state
    // and what it wrote.
    try {
        return reader_.WaitFor(subject.First, FrameTimeout);
    } catch (const std::runtime_error& e) {
        const std::string state =
            process.Running() ? "it still runs" : "it ended with " + process.Status()->Describe();
        throw std::runtime_error(subject.Name + ": " + e.what() + "; " + state +
                                 "; its standard error:\n" + process.StandardError());
    }
}

double TSession::ExecToFirstFrame(const bench::TSubject& subject) {
    const auto start = TPixelReader::TClock::now();
    const auto process = StartOf(subject);
    const auto shown = AwaitFirstFrame(*process, subject);
    // The end time is already held, so stopping is not counted. The bare root must be seen before
    // returning, or the next run could take this program's last frame for its own.
    process->Stop();
    reader_.WaitFor(bench::RootLook(points_, Format()), FrameTimeout);
    return Between(start, shown);
}

void TSession::Start(const bench::TSubject& subject) {
    running_ = StartOf(subject);
    AwaitFirstFrame(*running_, subject);
}

std::vector<TPressTime> TSession::Walk(const bench::TSubject& subject, std::size_t first,
                                       std::size_t count) {
    if (!running_) {
        throw std::logic_error("Walk before Start");
    }
    std::vector<TPressTime> times;
    // A range past the end is cut: with 200 steps, first 198 and count 5 give two times. Steps
    // have to be walked in order, since each look assumes the presses before it.
    for (std::size_t i = first; i < first + count && i < subject.Walk.size(); ++i) {
        const bench::TStep& step = subject.Walk[i];
        const auto pressed = TPixelReader::TClock::now();
        input_.ButtonDown(step.Button);
        const auto shown = reader_.WaitFor(step.Look, FrameTimeout);
        // Released only after the time is taken; the sync gets the release to the server before
        // the next press is timed.
        input_.ButtonUp(step.Button);
        connection_.Sync();
        times.push_back({step.Screen, Between(pressed, shown)});
    }
    return times;
}

TServerGridTimes TSession::ServerGrid(std::size_t draws) {
    return DrawGridByServer(connection_.Raw(), *connection_.Screen(), reader_, points_, Format(),
                            draws);
}

bench::TProcessSample TSession::Sample() const {
    if (!running_) {
        throw std::logic_error("Sample before Start");
    }
    return bench::SampleProcess(running_->Pid());
}

void TSession::Stop() {
    running_.reset();
}

} // namespace probe
