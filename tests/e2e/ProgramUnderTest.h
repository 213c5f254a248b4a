#pragma once

#include "XBackend.h"
#include "kit/Bounds.h"
#include "kit/Run.h"
#include "xharness/Desktop.h"
#include "xharness/Image.h"
#include "xharness/Process.h"
#include "xharness/Rectangle.h"

#include <chrono>
#include <string>
#include <xcb/xcb.h>

namespace e2e {

// The X checks' handle on one run: the kit's run (the model and the comparer) on an X
// driver, with the X things the X-only checks look at (the window, the process, the
// monitor) and presses by X button number.
class ProgramUnderTest {
  public:
    ProgramUnderTest(xharness::Desktop& desktop, const std::string& path);
    // Started with this command (another environment, say).
    ProgramUnderTest(xharness::Desktop& desktop, const kit::ProgramCommand& command);

    [[nodiscard]] kit::Run& Kit() { return run_; }
    [[nodiscard]] XDriver& Driver() { return *driver_; }
    [[nodiscard]] xharness::Process& Process() { return driver_->Process(); }
    [[nodiscard]] const xharness::Rectangle& Monitor() const { return driver_->Monitor(); }
    // Its top-level window, waited for on first use (so also "wait until it is up").
    xcb_window_t Window() { return driver_->Window(); }

    // Waits until the monitor shows exactly the model's pattern; fails with the difference.
    void ExpectPattern(std::chrono::milliseconds timeout = kit::StateBound) {
        (void)run_.ExpectPattern(timeout);
    }
    [[nodiscard]] int Pattern() const { return run_.Pattern(); }
    [[nodiscard]] xharness::Image Capture() { return driver_->Screen(); }

    // Waits until input reaches the window: it is up, the pointer is inside it and, under a
    // window manager, it has the focus.
    void ReadyForInput() { driver_->AwaitReady(); }

    // Presses on the window (X button numbers) and moves the model along.
    void Click(int xButton) { run_.Press(ButtonOfX(xButton)); }
    void DoubleClick(int xButton) {
        Click(xButton);
        Click(xButton);
    }

    // Fails unless it ends within timeout with status 0.
    void ExpectCleanExit(std::chrono::milliseconds timeout = kit::ExitBound) {
        run_.ExpectEnd(0, "the check's last act", timeout);
    }

  private:
    explicit ProgramUnderTest(std::unique_ptr<XDriver> driver)
        : driver_(driver.get()), run_(std::move(driver)) {}

    XDriver* driver_;
    kit::Run run_;
};

} // namespace e2e
