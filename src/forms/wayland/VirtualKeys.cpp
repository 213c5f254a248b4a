/*
 * Turns an xkb keysym into a virtual key code by searching two constant tables: first the runs,
 * where the code follows from the offset into the run, then the single pairs. No state is kept
 * between calls. Different keysyms may share a code, so a code does not lead back to one keysym.
 */
#include "forms/wayland/VirtualKeys.h"

#include <array>
#include <utility>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace forms::wayland {

namespace {

struct TKeysymRange {
    std::uint32_t First;
    std::uint32_t Last;
    // The code of First; the keysyms after it take the codes that follow, so a run fits only where
    // both sides count up in step.
    Word FirstKey;
};

// Runs of keysyms that map onto runs of codes.
constexpr std::array<TKeysymRange, 6> Ranges{{
    {XKB_KEY_a, XKB_KEY_z, 'A'},
    {XKB_KEY_A, XKB_KEY_Z, 'A'},
    {XKB_KEY_0, XKB_KEY_9, '0'},
    {XKB_KEY_F1, XKB_KEY_F24, VK_F1},
    {XKB_KEY_KP_0, XKB_KEY_KP_9, 0x60},
    {XKB_KEY_KP_Multiply, XKB_KEY_KP_Divide, 0x6A}, // * + , - . / in code order
}};

// The count is part of the type: pairs added without raising it do not compile.
constexpr std::array<std::pair<std::uint32_t, Word>, 40> Singles{{
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB}, // what Shift+Tab gives
    {XKB_KEY_KP_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_KP_Space, VK_SPACE},
    {XKB_KEY_BackSpace, 0x08},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU}, // AltGr
    {XKB_KEY_Super_L, 0x5B},
    {XKB_KEY_Super_R, 0x5C},
    {XKB_KEY_Menu, 0x5D},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_Prior, 0x21},
    {XKB_KEY_Next, 0x22},
    {XKB_KEY_End, 0x23},
    {XKB_KEY_Home, 0x24},
    {XKB_KEY_Insert, 0x2D},
    {XKB_KEY_Delete, 0x2E},
    {XKB_KEY_Print, 0x2C},
    {XKB_KEY_Pause, 0x13},
    {XKB_KEY_Caps_Lock, 0x14},
    {XKB_KEY_Num_Lock, 0x90},
    {XKB_KEY_Scroll_Lock, 0x91},
}};

} // namespace

Word VirtualKeyOf(std::uint32_t keysym) {
    for (const TKeysymRange& range : Ranges) {
        if (keysym >= range.First && keysym <= range.Last) {
            // XKB_KEY_c lies 2 past XKB_KEY_a and gives 'A' + 2, which is 'C'; XKB_KEY_C gives the
            // same, so case is lost.
            return static_cast<Word>(range.FirstKey + (keysym - range.First));
        }
    }
    for (const auto& [sym, key] : Singles) {
        if (sym == keysym) {
            return key;
        }
    }
    return VK_OTHER;
}

} // namespace forms::wayland
