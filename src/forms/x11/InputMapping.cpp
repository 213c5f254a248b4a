/*
 * Translates X pointer buttons and the state field of X events into the form's own button and
 * shift types. The held buttons in a state go through the same table as single buttons, so both
 * agree on which ones exist.
 */
#include "forms/x11/InputMapping.h"

#include <array>
#include <utility>
#include <xcb/xproto.h>

namespace forms::x11 {

std::optional<TMouseButton> MouseButtonOf(std::uint8_t xButton) {
    switch (xButton) {
    case 1:
        return mbLeft;
    case 2:
        return mbMiddle;
    case 3:
        return mbRight;
    default:
        return std::nullopt;
    }
}

TShiftState ShiftStateOf(std::uint16_t xState) {
    constexpr std::array<std::pair<std::uint16_t, TShiftFlag>, 3> Modifiers{{
        {XCB_MOD_MASK_SHIFT, ssShift},
        {XCB_MOD_MASK_CONTROL, ssCtrl},
        {XCB_MOD_MASK_1, ssAlt},
    }};
    std::uint8_t bits = 0;
    for (const auto& [mask, flag] : Modifiers) {
        if ((xState & mask) != 0) {
            bits = static_cast<std::uint8_t>(bits | flag);
        }
    }
    // Button n is held while its mask, Button1Mask shifted by n - 1, is set.
    for (std::uint8_t xButton = 1; xButton <= 5; ++xButton) {
        // For xButton 3 this is Button1Mask shifted by 2, which is Button3Mask; 4 and 5 have masks
        // too but no form button, so they add nothing.
        const auto mask = static_cast<std::uint16_t>(XCB_BUTTON_MASK_1 << (xButton - 1U));
        const std::optional<TMouseButton> button = MouseButtonOf(xButton);
        if ((xState & mask) != 0 && button) {
            bits = static_cast<std::uint8_t>(bits | ShiftFlagOf(*button));
        }
    }
    return bits;
}

} // namespace forms::x11
