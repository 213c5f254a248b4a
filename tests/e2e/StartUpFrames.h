#pragma once

#include "xharness/Connection.h"
#include "xharness/Rectangle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// What a continuous capture of a monitor saw while a program started: reads (whole frames
// and single rows) still showing only the root colour, reads after the window appeared,
// and every read after that point that was not entirely the expected colour.
struct StartUpFrames {
    int Before = 0;
    int After = 0;
    std::vector<std::string> Faults;
    bool ReachedExpected = false;
};

// Reads the screen back as fast as the server answers, from before launch() until the
// expected colour has filled the monitor for a while (or a timeout); off the monitor
// nothing may change.
[[nodiscard]] StartUpFrames WatchStartUp(const xharness::Connection& connection,
                                         const xharness::Rectangle& monitor,
                                         std::uint32_t rootPixel, std::uint32_t expected,
                                         const std::function<void()>& launch);

} // namespace e2e
