/*
 * Turns an xkb keysym into a virtual key in two stages: letters, digits and function keys by
 * arithmetic on their ranges, then the other keys by a linear search of a table. The ranges are
 * tested first and return at once, so the table needs only keys outside them. A keysym found in
 * neither gives VK_OTHER.
 */
#include "forms/xkb/Keys.h"

#include <algorithm>
#include <array>
#include <utility>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace forms::xkb {

namespace {

constexpr Word VkBack = 0x08;
constexpr Word VkPause = 0x13;
constexpr Word VkCapital = 0x14;
constexpr Word VkPrior = 0x21;
constexpr Word VkNext = 0x22;
constexpr Word VkEnd = 0x23;
constexpr Word VkHome = 0x24;
constexpr Word VkSnapshot = 0x2C;
constexpr Word VkInsert = 0x2D;
constexpr Word VkDelete = 0x2E;
constexpr Word VkLWin = 0x5B;
constexpr Word VkRWin = 0x5C;
constexpr Word VkApps = 0x5D;
constexpr Word VkNumpad0 = 0x60;
constexpr Word VkNumLock = 0x90;
constexpr Word VkScroll = 0x91;
constexpr int FunctionKeys = 24;

// Several keysyms may share a virtual key, but each stands here once, as the search stops at the
// first match. The size has to follow the number of rows: spare elements would be {0, 0} pairs,
// mapping keysym 0 to the 0 that callers are promised never to get.
constexpr std::array<std::pair<std::uint32_t, Word>, 38> NamedKeys{{
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_BackSpace, VkBack},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_Super_L, VkLWin},
    {XKB_KEY_Super_R, VkRWin},
    {XKB_KEY_Menu, VkApps},
    {XKB_KEY_Pause, VkPause},
    {XKB_KEY_Caps_Lock, VkCapital},
    {XKB_KEY_Num_Lock, VkNumLock},
    {XKB_KEY_Scroll_Lock, VkScroll},
    {XKB_KEY_Print, VkSnapshot},
    {XKB_KEY_Prior, VkPrior},
    {XKB_KEY_Next, VkNext},
    {XKB_KEY_Home, VkHome},
    {XKB_KEY_End, VkEnd},
    {XKB_KEY_Insert, VkInsert},
    {XKB_KEY_Delete, VkDelete},
}};

[[nodiscard]] bool Within(std::uint32_t value, std::uint32_t first, std::uint32_t last) {
    return value >= first && value <= last;
}

[[nodiscard]] Word Offset(Word base, std::uint32_t keysym, std::uint32_t first) {
    return static_cast<Word>(base + (keysym - first));
}

} // namespace

Word VirtualKeyOf(std::uint32_t keysym) {
    // Both cases of a letter give the capital's code: XKB_KEY_c is 2 past XKB_KEY_a, so it becomes
    // 'A' + 2, which is 'C'.
    if (Within(keysym, XKB_KEY_a, XKB_KEY_z)) {
        return Offset('A', keysym, XKB_KEY_a);
    }
    // These keysyms equal their ASCII codes, which serve as the virtual keys too, so XKB_KEY_7
    // stays 0x37.
    if (Within(keysym, XKB_KEY_A, XKB_KEY_Z) || Within(keysym, XKB_KEY_0, XKB_KEY_9)) {
        return static_cast<Word>(keysym);
    }
    if (Within(keysym, XKB_KEY_KP_0, XKB_KEY_KP_9)) {
        return Offset(VkNumpad0, keysym, XKB_KEY_KP_0);
    }
    // The last key counts, hence the - 1: 24 keys end at F1 + 23, which is F24.
    if (Within(keysym, XKB_KEY_F1, XKB_KEY_F1 + FunctionKeys - 1)) {
        return Offset(VK_F1, keysym, XKB_KEY_F1);
    }
    const auto* named =
        std::ranges::find(NamedKeys, keysym, &std::pair<std::uint32_t, Word>::first);
    return named != NamedKeys.end() ? named->second : VK_OTHER;
}

} // namespace forms::xkb
