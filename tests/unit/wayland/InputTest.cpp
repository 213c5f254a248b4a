#include "forms/wayland/Input.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;
using forms::wayland::RepeatTimingFor;
using forms::wayland::TRepeatTiming;
using std::chrono::nanoseconds;

namespace {

TEST(KeyRepeat, TimingFollowsRateAndDelay) {
    struct TCase {
        std::int32_t Rate;
        std::int32_t DelayMs;
        TRepeatTiming Timing;
    };
    const std::vector<TCase> cases{
        {25, 600, {600ms, 40ms}},         // sway's and many desktops' default
        {25, 660, {660ms, 40ms}},         // X's default
        {3, 250, {250ms, 333'333'333ns}}, // rounded down
        {6, 250, {250ms, 166'666'667ns}}, // rounded up
        {1, 1000, {1000ms, 1s}},          {2000, 200, {200ms, 500us}},
        {INT_MAX, 100, {100ms, 1ns}}, // never a zero interval
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RepeatTimingFor(c.Rate, c.DelayMs), c.Timing)
            << "rate " << c.Rate << ", delay " << c.DelayMs;
    }
}

TEST(KeyRepeat, ARateOfZeroOrLessMeansNoRepeat) {
    for (const std::int32_t rate : {0, -1, INT_MIN}) {
        EXPECT_FALSE(RepeatTimingFor(rate, 600)) << "rate " << rate;
    }
}

TEST(KeyRepeat, ANoDelayRepeatStillFires) {
    // A zero first expiry would disarm the timer: the key would never repeat.
    for (const std::int32_t delay : {0, -5}) {
        const auto timing = RepeatTimingFor(25, delay);
        ASSERT_TRUE(timing);
        EXPECT_EQ(timing->Delay, 1ns) << "delay " << delay;
    }
}

TEST(KeyRepeat, TheRateHoldsOverALongHold) {
    // A second's worth of repeats comes within a nanosecond per repeat of one second.
    for (const std::int32_t rate : {3, 7, 25, 30, 33, 60, 99}) {
        const auto timing = RepeatTimingFor(rate, 500);
        ASSERT_TRUE(timing);
        const nanoseconds drift = timing->Interval * rate - nanoseconds(1s);
        EXPECT_LE(drift.count() < 0 ? -drift.count() : drift.count(), rate / 2 + 1)
            << "rate " << rate;
    }
}

} // namespace
