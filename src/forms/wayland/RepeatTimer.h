#pragma once

#include "forms/wayland/Handles.h"
#include "forms/wayland/KeyRepeat.h"

#include <cstdint>

namespace forms::wayland {

// A timerfd that ticks only while a key is held, so an idle program wakes for nothing.
class TRepeatTimer {
  public:
    TRepeatTimer();
    void Arm(const TRepeatTiming& timing);
    void Disarm();
    [[nodiscard]] int Fd() const { return fd_.Get(); }
    // Ticks since the last call; 0 when none (the timer is non-blocking).
    [[nodiscard]] std::uint64_t TakeTicks();

  private:
    TUniqueFd fd_;
};

} // namespace forms::wayland
