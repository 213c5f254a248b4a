/*
 * Drives key repeat from one non-blocking timerfd: arming sets the first delay and the interval,
 * and reading collects the expirations counted since.
 */
#include "forms/wayland/RepeatTimer.h"

#include "forms/Exception.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace forms::wayland {

namespace {

// 1.5 s becomes 1 s and 500000000 ns; the kernel refuses a nanosecond part of a full second or
// more.
timespec ToTimespec(std::chrono::nanoseconds time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((time - seconds).count())};
}

} // namespace

TRepeatTimer::TRepeatTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (!fd_.Valid()) {
        throw EWindowSystemError(std::string("cannot make the key repeat timer: ") +
                                 std::strerror(errno));
    }
}

void TRepeatTimer::Arm(const TRepeatTiming& timing) {
    // The interval comes first in itimerspec. A zero Delay would disarm the timer, whatever the
    // interval.
    const itimerspec when{ToTimespec(timing.Interval), ToTimespec(timing.Delay)};
    timerfd_settime(fd_.Get(), 0, &when, nullptr);
}

void TRepeatTimer::Disarm() {
    const itimerspec off{};
    timerfd_settime(fd_.Get(), 0, &off, nullptr);
}

std::uint64_t TRepeatTimer::TakeTicks() {
    std::uint64_t ticks = 0;
    // Fails with EAGAIN when nothing has expired.
    if (read(fd_.Get(), &ticks, sizeof ticks) != static_cast<ssize_t>(sizeof ticks)) {
        return 0;
    }
    return ticks;
}

} // namespace forms::wayland
