#include "forms/wayland/KeyRepeat.h"

#include <algorithm>

namespace forms::wayland {

std::optional<TRepeatTiming> RepeatTimingFor(std::int32_t rate, std::int32_t delayMs) {
    if (rate <= 0) {
        return std::nullopt;
    }
    using std::chrono::nanoseconds;
    constexpr std::int64_t second = 1'000'000'000;
    const nanoseconds delay = std::chrono::milliseconds(std::max(delayMs, 0));
    // Rounded to the nearest nanosecond so that the rate holds over a long hold.
    const nanoseconds interval((second + rate / 2) / rate);
    return TRepeatTiming{std::max(delay, nanoseconds(1)), std::max(interval, nanoseconds(1))};
}

} // namespace forms::wayland
