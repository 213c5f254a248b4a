#pragma once

#include "Sway.h"
#include "SwayBackend.h"
#include "VirtualPointer.h"
#include "kit/Run.h"
#include "xharness/Process.h"

#include <chrono>
#include <string>

namespace wayland_e2e {

// The Wayland checks' handle on one run: the kit's run (the model and the comparer) on a
// sway driver, with what only the Wayland checks look at: the process, its start time, single
// pixels for timing, presses by button name.
class WaylandProgram {
  public:
    // protocolLog: the program logs its Wayland traffic with times to standard error.
    WaylandProgram(Sway& sway, VirtualPointer* pointer, const std::string& path, int width,
                   int height, bool protocolLog = false);

    [[nodiscard]] kit::Run& Kit() { return run_; }
    [[nodiscard]] xharness::Process& Process() { return driver_->Process(); }
    [[nodiscard]] int Pattern() const { return run_.Pattern(); }
    [[nodiscard]] std::chrono::steady_clock::time_point Started() const {
        return driver_->Started();
    }
    [[nodiscard]] std::chrono::system_clock::time_point StartedWallClock() const {
        return driver_->StartedWallClock();
    }

    // Until pattern 0 fills the screen, every screenshot shows only pattern 0 or what was
    // there before the program started. Returns the number of screenshots looked at.
    int ExpectFirstFrame();
    // Waits until the screen shows exactly the model's pattern; fails with the difference.
    // Returns what it saw, e.g. "pattern 3 exact on 900x650".
    std::string ExpectScreen() { return run_.ExpectPattern(); }
    // Waits until the top left pixel shows rgb, reading only that pixel (for timing).
    void ExpectCorner(std::uint32_t rgb, const std::string& what);
    // Waits until one pixel of the screen (device pixels) shows rgb.
    void ExpectPixel(int x, int y, std::uint32_t rgb, const std::string& what,
                     std::chrono::milliseconds bound);

    // A press through the virtual pointer ("left", "right", "middle", "side"); the model
    // moves along.
    void Click(const std::string& button);
    void MoveTo(int x, int y, int xExtent, int yExtent) { driver_->MoveTo(x, y, xExtent, yExtent); }
    // Tells the model that the program stepped by itself (a throwing press, for instance).
    void SetPattern(int pattern) { run_.SetPattern(pattern); }

    // Shift ends it with status 0.
    void ExpectShiftCloses();
    // Fails unless it ends within the bound with the given exit code.
    void ExpectExit(int code) { run_.ExpectEnd(code, "the check's last act"); }

  private:
    WaylandProgram(Sway& sway, std::unique_ptr<SwayDriver> driver);

    Sway& sway_;
    SwayDriver* driver_;
    kit::Run run_;
};

} // namespace wayland_e2e
