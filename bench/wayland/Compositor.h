#pragma once

#include "Look.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct wl_display;

namespace wlprobe {

using TClock = std::chrono::steady_clock;

// An output's last frame as the compositor copied it: 0xRRGGBB words, row by row.
struct TFrame {
    int Width = 0;
    int Height = 0;
    std::span<const std::uint32_t> Words;
    bool YInverted = false;
    [[nodiscard]] std::uint32_t At(int x, int y) const;
    [[nodiscard]] bool Shows(const bench::TLook& look) const;
};

// The probe's one connection to the compositor: presses through a virtual pointer
// (wlr-virtual-pointer), the outputs' frames through screencopy (wlr-screencopy), each copy
// made when the compositor has drawn something new, so a frame counts once the output has it.
class TCompositor {
  public:
    TCompositor();
    TCompositor(const TCompositor&) = delete;
    TCompositor& operator=(const TCompositor&) = delete;
    ~TCompositor();

    [[nodiscard]] std::size_t Outputs() const;
    [[nodiscard]] std::string OutputName(std::size_t output) const;

    // Has a copy of output's next new frame waiting, so that a change made from now on is seen.
    void Arm(std::size_t output);
    // Lets every waiting copy go (a waiting copy is work for the compositor).
    void Disarm();
    // The time the output first had a frame passing test, waiting up to timeout for it.
    [[nodiscard]] std::optional<TClock::time_point>
    WaitFor(std::size_t output, const std::function<bool(const TFrame&)>& test,
            std::chrono::milliseconds timeout);

    // The pointer to (x, y) of output's device pixels; a press and release of an X button
    // (1 left, 3 right) where it is, sent at once.
    void MoveTo(std::size_t output, int x, int y);
    void Click(int xButton);

    struct TState; // the connection's objects, reached by its listeners

  private:
    std::unique_ptr<TState> state_;
};

} // namespace wlprobe
