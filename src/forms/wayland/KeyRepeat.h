#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace forms::wayland {

// When a held key repeats: Delay after the press, then every Interval.
struct TRepeatTiming {
    std::chrono::nanoseconds Delay{0};
    std::chrono::nanoseconds Interval{0};
    friend bool operator==(const TRepeatTiming&, const TRepeatTiming&) = default;
};

// From wl_keyboard.repeat_info: rate in repeats per second (0 switches repeat off), delay in
// milliseconds. Nothing when keys do not repeat. Both times are at least one nanosecond, as a
// zero would disarm the timer instead of firing it at once.
[[nodiscard]] std::optional<TRepeatTiming> RepeatTimingFor(std::int32_t rate, std::int32_t delayMs);

} // namespace forms::wayland
