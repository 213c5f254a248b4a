/*
 * Translates evdev button codes into mouse buttons, and mouse buttons into shift-state flags, by
 * plain lookup.
 */
#include "forms/wayland/PointerButtons.h"

#include <linux/input-event-codes.h>

namespace forms::wayland {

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

std::uint8_t ButtonFlagOf(TMouseButton button) {
    switch (button) {
    case mbLeft:
        return ssLeft;
    case mbRight:
        return ssRight;
    case mbMiddle:
        return ssMiddle;
    }
    // Reached for a value other than the three above, which then adds no flag to the shift state.
    return 0;
}

} // namespace forms::wayland
