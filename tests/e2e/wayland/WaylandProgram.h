#pragma once

#include "Sway.h"
#include "VirtualPointer.h"
#include "xharness/Image.h"
#include "xharness/Process.h"

#include <chrono>
#include <memory>
#include <string>

namespace wayland_e2e {

// One run of a Veskora-like program on sway, driven with the virtual pointer and wtype and
// watched through grim, with the model of the pattern it should show kept alongside.
// Stopped by pid when the object goes.
class WaylandProgram {
  public:
    // protocolLog: the program logs its Wayland traffic with times to standard error.
    WaylandProgram(Sway& sway, VirtualPointer* pointer, const std::string& path,
                   bool protocolLog = false);

    [[nodiscard]] xharness::Process& Process() { return *process_; }
    [[nodiscard]] int Pattern() const { return pattern_; }
    [[nodiscard]] std::chrono::steady_clock::time_point Started() const { return started_; }
    // The same moment by the system clock, as the protocol log stamps its lines.
    [[nodiscard]] std::chrono::system_clock::time_point StartedWallClock() const {
        return startedWallClock_;
    }

    // Until pattern 0 fills the screen, every screenshot shows only pattern 0 or what was
    // there before the program started. Returns the number of screenshots looked at.
    int ExpectFirstFrame();
    // Waits until the screen shows exactly the model's pattern; fails with the difference.
    // Returns what it saw, e.g. "pattern 3 exact on 900 x 650".
    std::string ExpectScreen();
    // Waits until the top left pixel shows rgb, reading only that pixel (for timing).
    void ExpectCorner(std::uint32_t rgb, const std::string& what);
    // Waits until one pixel of the screen (device pixels) shows rgb.
    void ExpectPixel(int x, int y, std::uint32_t rgb, const std::string& what,
                     std::chrono::milliseconds bound);

    // A press through the virtual pointer ("left", "right", ...); the model moves along.
    void Click(const std::string& button);
    // One wheel step down; no step in the model.
    void Scroll();
    void MoveTo(int x, int y, int xExtent, int yExtent);
    // Tells the model that the program stepped by itself (a throwing press, for instance).
    void SetPattern(int pattern) { pattern_ = pattern; }

    // Shift ends it with status 0.
    void ExpectShiftCloses();
    // Fails unless it ends within the bound with the given exit code.
    void ExpectExit(int code);

  private:
    void ExpectAlive() const;

    Sway& sway_;
    VirtualPointer* pointer_;
    xharness::Image before_;
    std::unique_ptr<xharness::Process> process_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::system_clock::time_point startedWallClock_;
    int pattern_ = 0;
};

} // namespace wayland_e2e
