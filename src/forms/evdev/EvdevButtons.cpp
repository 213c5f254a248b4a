/*
 * Maps three evdev button codes to mouse buttons; any other code gives an empty result, which
 * callers must check.
 */
#include "forms/evdev/EvdevButtons.h"

#include <linux/input-event-codes.h>

namespace forms::evdev {

std::optional<TMouseButton> MouseButtonOf(std::uint32_t evdevButton) {
    switch (evdevButton) {
    case BTN_LEFT:
        return mbLeft;
    case BTN_RIGHT:
        return mbRight;
    case BTN_MIDDLE:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace forms::evdev
