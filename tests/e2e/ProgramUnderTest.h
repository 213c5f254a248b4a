#pragma once

#include "Bounds.h"
#include "xharness/Desktop.h"
#include "xharness/Image.h"
#include "xharness/Process.h"
#include "xharness/Rectangle.h"

#include <chrono>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace e2e {

// One run of a Veskora-like program on a desktop: started by path, found by its WM_CLASS,
// driven with real presses on the primary monitor and watched there. The model of the
// pattern it should show is kept alongside. Stopped by pid when the object goes.
class ProgramUnderTest {
  public:
    ProgramUnderTest(xharness::Desktop& desktop, const std::string& path);
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;
    ~ProgramUnderTest();

    [[nodiscard]] xharness::Process& Process() { return *process_; }
    [[nodiscard]] const xharness::Rectangle& Monitor() const { return monitor_; }
    // Its top-level window, waited for on first use (so also "wait until it is up").
    xcb_window_t Window();

    // Waits until the monitor shows exactly the model's pattern; fails with the difference.
    void ExpectPattern(std::chrono::milliseconds timeout = StateBound);
    [[nodiscard]] int Pattern() const { return pattern_; }
    [[nodiscard]] xharness::Image Capture() const;

    // Waits until input reaches the window: it is up, the pointer is inside it and, under a
    // window manager, it has the focus (openbox takes presses made before that for itself).
    void ReadyForInput();

    // Presses on the window (X button numbers) and moves the model along. Under a window
    // manager each press waits until it has passed the press on (see WindowManager::Sync).
    void Click(int xButton);
    void DoubleClick(int xButton);

    // Fails unless it ends within timeout with status 0.
    void ExpectCleanExit(std::chrono::milliseconds timeout = ExitBound);

  private:
    xharness::Desktop& desktop_;
    xharness::Rectangle monitor_;
    std::unique_ptr<xharness::Process> process_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    bool ready_ = false;
    int pattern_ = 0;
};

} // namespace e2e
