/*
 * Checks, by table, how X button numbers become mouse buttons and how the X state word becomes
 * shift flags. The button and the state are translated independently of each other, and input with
 * no counterpart gives an empty optional or no flags.
 */
#include "forms/x11/InputMapping.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>
#include <xcb/xproto.h>

using namespace forms;
using forms::x11::MouseButtonOf;
using forms::x11::ShiftStateOf;

namespace {

// X reports wheel steps as presses of buttons 4 to 7, so these must not become clicks. 0 and 10
// lie just outside the listed numbers.
TEST(InputMapping, OnlyTheThreeMainButtonsPress) {
    const std::vector<std::pair<std::uint8_t, std::optional<TMouseButton>>> cases{
        {1, mbLeft},       {2, mbMiddle},     {3, mbRight},      {4, std::nullopt},
        {5, std::nullopt}, {6, std::nullopt}, {7, std::nullopt}, {8, std::nullopt},
        {9, std::nullopt}, {0, std::nullopt}, {10, std::nullopt}};
    for (const auto& [button, expected] : cases) {
        // A uint8_t would be printed as a character, hence the int.
        EXPECT_EQ(MouseButtonOf(button), expected) << "X button " << int{button};
    }
}

TEST(InputMapping, StateBitsBecomeShiftFlags) {
    const std::vector<std::pair<std::uint16_t, std::uint8_t>> cases{
        {0, 0},
        {XCB_MOD_MASK_SHIFT, ssShift},
        {XCB_MOD_MASK_CONTROL, ssCtrl},
        {XCB_MOD_MASK_1, ssAlt},
        {XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, ssShift | ssCtrl | ssAlt},
        {XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3, ssLeft | ssRight},
        {XCB_BUTTON_MASK_2, ssMiddle},
        {XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5, 0}, // the wheel is no held button
        // Caps Lock, Num Lock (Mod2), AltGr (Mod5) and Super (Mod4) are none of the three.
        {XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5, 0},
    };
    for (const auto& [state, bits] : cases) {
        EXPECT_EQ(ShiftStateOf(state), TShiftState(bits)) << "state 0x" << std::hex << state;
    }
}

} // namespace
