#pragma once

#include "PixelReader.h"
#include "ProcessSample.h"
#include "ServerGrid.h"
#include "Subject.h"

#include <memory>
#include <vector>
#include <xharness/Connection.h>
#include <xharness/Input.h>
#include <xharness/Process.h>
#include <xharness/XServer.h>

namespace probe {

// One press as measured: where it went and how long until its screen was there.
struct TPressTime {
    int Screen = 0;
    double Milliseconds = 0;
};

// One program on an Xvfb of its own, with no window manager: the window covers the screen
// the way a full-screen window does, and nothing else draws.
class TSession {
  public:
    TSession(int width, int height);

    [[nodiscard]] const xharness::PixelFormat& Format() const { return connection_.Format(); }
    [[nodiscard]] const bench::TProbePoints& Points() const { return points_; }

    // From just before the start to the first frame on screen; the program is ended afterwards
    // and the root window seen bare again.
    double ExecToFirstFrame(const bench::TSubject& subject);
    // Starts the program for the walk and waits for its first frame.
    void Start(const bench::TSubject& subject);
    // Presses first to first + count - 1 of the walk, each from the XTest press to its screen.
    std::vector<TPressTime> Walk(const bench::TSubject& subject, std::size_t first,
                                 std::size_t count);
    // The server alone filling a window and drawing the grid on it (see ServerGrid.h).
    TServerGridTimes ServerGrid(std::size_t draws);
    [[nodiscard]] bench::TProcessSample Sample() const;
    void Stop();

  private:
    // Started now, through the end-to-end kit's one launcher, on this session's server.
    [[nodiscard]] std::unique_ptr<xharness::Process> StartOf(const bench::TSubject& subject) const;
    TPixelReader::TClock::time_point AwaitFirstFrame(xharness::Process& process,
                                                     const bench::TSubject& subject);

    bench::TProbePoints points_;
    xharness::XServer server_;
    xharness::Connection connection_;
    xharness::Input input_;
    TPixelReader reader_;
    std::unique_ptr<xharness::Process> running_;
};

} // namespace probe
