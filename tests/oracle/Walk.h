#pragma once

#include "oracle/Patterns.h"

#include <vector>

namespace oracle {

// One press of a walk and the pattern it must lead to.
struct WalkStep {
    Step Press = Step::Forward;
    int Pattern = 0;
};

// How a walk turns at an end: at once, so that every press changes the screen; or after one
// press more, which the clamp must swallow.
enum class Turn { AtTheEnd, PastTheEnd };

// From pattern from forward to the last and back again, turning at each end, for as many
// presses as asked. Turning at the end, a walk of 2 x LastPattern presses from 0 passes every
// screen, the grid screens included, and comes back to 0.
inline std::vector<WalkStep> ThereAndBack(int presses, Turn turn = Turn::AtTheEnd, int from = 0) {
    std::vector<WalkStep> walk;
    int pattern = from;
    Step press = Step::Forward;
    bool swallowed = false;
    while (static_cast<int>(walk.size()) < presses) {
        if (Stepped(pattern, press) == pattern) {
            if (turn == Turn::PastTheEnd && !swallowed) {
                walk.push_back({press, pattern});
                swallowed = true;
                continue;
            }
            press = press == Step::Forward ? Step::Back : Step::Forward;
        }
        swallowed = false;
        pattern = Stepped(pattern, press);
        walk.push_back({press, pattern});
    }
    return walk;
}

// Forward from pattern from to the last screen, each press a new screen.
inline std::vector<WalkStep> UpFrom(int from) {
    return ThereAndBack(LastPattern - from, Turn::AtTheEnd, from);
}

} // namespace oracle
