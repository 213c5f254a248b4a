#pragma once

#include "oracle/Patterns.h"

#include <vector>

namespace oracle {

// One press of a walk and the pattern it must lead to.
struct WalkStep {
    Step Press = Step::Forward;
    int Pattern = 0;
};

// From pattern 0 forward to the last and back again, turning at each end, for as many presses
// as asked: every press changes the screen, and a walk of 2 x LastPattern presses passes every
// screen, the grid screens included, and comes back to 0.
inline std::vector<WalkStep> ThereAndBack(int presses) {
    std::vector<WalkStep> walk;
    int pattern = 0;
    Step press = Step::Forward;
    for (int i = 0; i < presses; ++i) {
        if (Stepped(pattern, press) == pattern) {
            press = press == Step::Forward ? Step::Back : Step::Forward;
        }
        pattern = Stepped(pattern, press);
        walk.push_back({press, pattern});
    }
    return walk;
}

} // namespace oracle
