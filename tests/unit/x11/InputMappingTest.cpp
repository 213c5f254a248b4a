#include "forms/x11/InputMapping.h"

#include "forms/Keys.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>
#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace forms;
using forms::x11::MouseButtonOf;
using forms::x11::ShiftStateOf;

namespace {

TEST(InputMapping, OnlyTheThreeMainButtonsPress) {
    const std::vector<std::pair<std::uint8_t, std::optional<TMouseButton>>> cases{
        {1, mbLeft},       {2, mbMiddle},     {3, mbRight},      {4, std::nullopt},
        {5, std::nullopt}, {6, std::nullopt}, {7, std::nullopt}, {8, std::nullopt},
        {9, std::nullopt}, {0, std::nullopt}, {10, std::nullopt}};
    for (const auto& [button, expected] : cases) {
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
        // Caps Lock, Num Lock (Mod2), AltGr (Mod5) and Super (Mod4) are none of the three.
        {XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5, 0},
    };
    for (const auto& [state, bits] : cases) {
        EXPECT_EQ(ShiftStateOf(state), TShiftState(bits)) << "state 0x" << std::hex << state;
    }
}

TEST(InputMapping, KeysymsBecomeVirtualKeys) {
    const std::vector<std::pair<std::uint32_t, Word>> cases{
        {XKB_KEY_Tab, VK_TAB},
        {XKB_KEY_ISO_Left_Tab, VK_TAB}, // Tab with Shift held
        {XKB_KEY_Return, VK_RETURN},
        {XKB_KEY_KP_Enter, VK_RETURN},
        {XKB_KEY_Escape, VK_ESCAPE},
        {XKB_KEY_space, VK_SPACE},
        {XKB_KEY_Left, VK_LEFT},
        {XKB_KEY_Up, VK_UP},
        {XKB_KEY_Right, VK_RIGHT},
        {XKB_KEY_Down, VK_DOWN},
        {XKB_KEY_KP_Down, VK_DOWN},
        {XKB_KEY_F1, VK_F1},
        {XKB_KEY_F10, VK_F10},
        {XKB_KEY_Shift_L, VK_SHIFT},
        {XKB_KEY_Shift_R, VK_SHIFT},
        {XKB_KEY_Control_R, VK_CONTROL},
        {XKB_KEY_Alt_L, VK_MENU},
        {XKB_KEY_ISO_Level3_Shift, VK_MENU},
        {XKB_KEY_a, 'A'},
        {XKB_KEY_Z, 'Z'},
        {XKB_KEY_7, '7'},
        {XKB_KEY_odiaeresis, VK_OTHER},
        {XKB_KEY_NoSymbol, VK_OTHER}, // a key the layout leaves empty still closes
    };
    for (const auto& [keysym, key] : cases) {
        EXPECT_EQ(VirtualKeyOf(keysym), key) << "keysym 0x" << std::hex << keysym;
    }
}

TEST(InputMapping, NoKeysymMapsToNoKey) {
    for (std::uint32_t keysym = 0; keysym <= 0xFFFFU; ++keysym) {
        ASSERT_NE(VirtualKeyOf(keysym), 0) << "keysym 0x" << std::hex << keysym;
    }
    EXPECT_NE(VirtualKeyOf(0x1000416), 0); // a Unicode keysym (Cyrillic Ж)
}

TEST(InputMapping, OnlyTabKeysymsAreTab) {
    for (std::uint32_t keysym = 0; keysym <= 0xFFFFU; ++keysym) {
        if (keysym != XKB_KEY_Tab && keysym != XKB_KEY_ISO_Left_Tab) {
            ASSERT_NE(VirtualKeyOf(keysym), VK_TAB) << "keysym 0x" << std::hex << keysym;
        }
    }
}

} // namespace
