#pragma once

#include "xharness/Connection.h"

#include <chrono>
#include <vector>
#include <xcb/damage.h>

namespace xharness {

// Counts every drawing into one window (including erasing it to its background) through the
// Damage extension, rectangle by rectangle: "nothing was repainted" is a count of zero.
class DamageWatch {
  public:
    DamageWatch(Connection& connection, xcb_drawable_t window);
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;
    ~DamageWatch();

    // Damage reports that arrived within the next quiet period (and any already waiting).
    [[nodiscard]] std::vector<Rectangle> Collect(std::chrono::milliseconds period);
    // Forgets what has arrived so far.
    void Reset() { (void)Collect(std::chrono::milliseconds(0)); }

  private:
    Connection& connection_;
    xcb_damage_damage_t damage_ = 0;
    std::uint8_t firstEvent_ = 0;
};

} // namespace xharness
