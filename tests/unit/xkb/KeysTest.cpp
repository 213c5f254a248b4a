// The virtual keys of xkb keysyms, as every system that reads keys through xkbcommon gets them.
#include "forms/xkb/Keys.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace forms;
using forms::xkb::VirtualKeyOf;

namespace {

TEST(XkbKeys, KeysymsBecomeVirtualKeys) {
    // Several keysyms share one virtual key: left and right modifiers, the keypad's Enter and the
    // main one. Letters become their capital in either case, and a key with no virtual key of its
    // own gives VK_OTHER.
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

TEST(XkbKeys, NoKeysymMapsToNoKey) {
    // Sweeps all 65,536 values, assigned or not. The counter must be wider than 16 bits, or it
    // would wrap to 0 and never pass the limit.
    for (std::uint32_t keysym = 0; keysym <= 0xFFFFU; ++keysym) {
        // ASSERT stops at the first failure; EXPECT could print thousands.
        ASSERT_NE(VirtualKeyOf(keysym), 0) << "keysym 0x" << std::hex << keysym;
    }
    // Unicode keysyms are 0x1000000 plus the code point, here U+0416, and so lie beyond the sweep.
    EXPECT_NE(VirtualKeyOf(0x1000416), 0); // a Unicode keysym (Cyrillic Ж)
}

// The reverse of the table's two Tab rows: no other keysym in the range may act as Tab.
TEST(XkbKeys, OnlyTabKeysymsAreTab) {
    for (std::uint32_t keysym = 0; keysym <= 0xFFFFU; ++keysym) {
        if (keysym != XKB_KEY_Tab && keysym != XKB_KEY_ISO_Left_Tab) {
            ASSERT_NE(VirtualKeyOf(keysym), VK_TAB) << "keysym 0x" << std::hex << keysym;
        }
    }
}

} // namespace
