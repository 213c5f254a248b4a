#pragma once

#include "Look.h"

#include <chrono>
#include <cstdint>
#include <xcb/xcb.h>

namespace probe {

// Reads single pixels of the root window, all the checks of a look in one round trip, and
// waits for a look by reading again and again without sleeping (the figures are a few
// milliseconds; a sleep would be most of them).
class TPixelReader {
  public:
    using TClock = std::chrono::steady_clock;

    TPixelReader(xcb_connection_t* connection, xcb_window_t root, std::uint32_t usedBits);

    [[nodiscard]] bool Shows(const bench::TLook& look) const;
    // The moment look was first seen; throws std::runtime_error after timeout. Also called
    // only to wait, so the moment may be dropped.
    // NOLINTNEXTLINE(modernize-use-nodiscard)
    TClock::time_point WaitFor(const bench::TLook& look, std::chrono::milliseconds timeout) const;

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::uint32_t usedBits_;
};

} // namespace probe
