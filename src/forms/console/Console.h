#pragma once

#include "forms/console/ConsoleModule.h"
#include "forms/console/Seat.h"

#include <deque>
#include <memory>
#include <string>

struct udev;
struct udev_monitor;

namespace forms::console {

class TDisplay;
class THardwareCursor;
class TInputDevices;

// Everything the module holds for one run on the console: the seat, the display, the cursor,
// the input devices, and udev's word when the display goes away.
class TConsole {
  public:
    // Throws std::runtime_error with the one-line reason when it cannot run.
    explicit TConsole(const TConsoleOpenRequest& request);
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;
    ~TConsole();

    [[nodiscard]] TSize Size() const;
    [[nodiscard]] int Fds(int* fds, int max) const;
    // Handles what is ready, queueing the inputs; throws std::runtime_error on a lost display.
    void Dispatch();
    [[nodiscard]] std::deque<TConsoleInput>& Inputs() { return inputs_; }

    [[nodiscard]] TConsoleFrame BeginFrame();
    void Present();
    void SwitchTerminal(int vt);

  private:
    void OpenDisplay(const TConsoleOpenRequest& request);
    void WatchForRemoval();
    void SeatChanged();
    void SeatChanged(const TSeat::TChanges& changes);
    void DevicesChanged();

    std::unique_ptr<TSeat> seat_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<TDisplay> display_;
    std::unique_ptr<THardwareCursor> cursor_;
    std::unique_ptr<TInputDevices> input_;
    std::deque<TConsoleInput> inputs_;
    bool shown_ = false;
};

} // namespace forms::console
