#pragma once

#include <chrono>
#include <thread>

namespace driver {

// Bounds against hangs, generous for a loaded machine; never measurements.
inline constexpr std::chrono::milliseconds StartBound{20000};
inline constexpr std::chrono::milliseconds ChangeBound{5000};
inline constexpr std::chrono::milliseconds ExitBound{10000};
// A program that a key would close is gone well within this; one that stays, stays.
inline constexpr std::chrono::milliseconds StaysOpenWait{3000};

// Polls holds until it is true or bound has passed; true when it held.
template <class Holds> bool WaitUntil(Holds holds, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (holds()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace driver
