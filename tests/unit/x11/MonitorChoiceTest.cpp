/*
 * Checks which monitor rectangle ChooseMonitor picks from a list of outputs, with the whole screen
 * as the last resort. Each case gives the outputs in a chosen order, so that a rule is told apart
 * from simply taking the first entry.
 */
#include "forms/x11/MonitorChoice.h"

#include <gtest/gtest.h>
#include <vector>

using forms::TRect;
using forms::x11::ChooseMonitor;
using forms::x11::TOutputInfo;

namespace {

constexpr TRect Screen{0, 0, 4480, 1440};
constexpr TRect Left{0, 0, 1920, 1080};
constexpr TRect Right{1920, 0, 4480, 1440};
// Its corner is 0,0 as well, so an unlit output must be ruled out before one at the origin is
// looked for; otherwise it would win over Left or the first lit output.
constexpr TRect Off{}; // an output without a CRTC

struct TCase {
    const char* Name;
    std::vector<TOutputInfo> Outputs;
    TRect Expected;
};

TEST(MonitorChoice, FollowsPrimaryThenOriginThenFirstLitThenScreen) {
    const std::vector<TCase> cases{
        {"primary away from the origin wins", {{Left, false}, {Right, true}}, Right},
        {"primary listed first", {{Right, true}, {Left, false}}, Right},
        {"primary left of the origin",
         {{Left, false}, {{-1280, 0, 0, 1024}, true}},
         {-1280, 0, 0, 1024}},
        {"no primary: the one at the origin, though listed later",
         {{Right, false}, {Left, false}},
         Left},
        {"primary without a CRTC counts as none",
         {{Off, true}, {Right, false}, {Left, false}},
         Left},
        {"none at the origin: the first lit one",
         {{Off, false}, {{100, 50, 900, 650}, false}, {Right, false}},
         {100, 50, 900, 650}},
        {"nothing lit: the whole screen", {{Off, true}, {Off, false}}, Screen},
        {"no outputs at all: the whole screen", {}, Screen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseMonitor(c.Outputs, Screen), c.Expected) << c.Name;
    }
}

} // namespace
