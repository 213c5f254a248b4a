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
    constexpr std::array<std::pair<std::uint16_t, TShiftFlag>, 6> Flags{{
        {XCB_MOD_MASK_SHIFT, ssShift},
        {XCB_MOD_MASK_CONTROL, ssCtrl},
        {XCB_MOD_MASK_1, ssAlt},
        {XCB_BUTTON_MASK_1, ssLeft},
        {XCB_BUTTON_MASK_2, ssMiddle},
        {XCB_BUTTON_MASK_3, ssRight},
    }};
    std::uint8_t bits = 0;
    for (const auto& [mask, flag] : Flags) {
        if ((xState & mask) != 0) {
            bits = static_cast<std::uint8_t>(bits | flag);
        }
    }
    return bits;
}

} // namespace forms::x11
