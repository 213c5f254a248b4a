/*
 * Turns one keysym going down or up into an action: a terminal to switch to, a key-down to raise,
 * or nothing. A press is tested for a terminal switch first and for Ctrl or Alt second; those two
 * wait in held_ until a release or another key settles them.
 */
#include "forms/console/KeyRule.h"

#include "forms/xkb/Keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace forms::console {

namespace {

constexpr int Terminals = 12;

[[nodiscard]] int TerminalOf(std::uint32_t keysym, bool ctrlAlt) {
    if (keysym >= XKB_KEY_XF86Switch_VT_1 && keysym < XKB_KEY_XF86Switch_VT_1 + Terminals) {
        return static_cast<int>(keysym - XKB_KEY_XF86Switch_VT_1) + 1;
    }
    // For keymaps that leave the function keys plain: with both modifiers down, F3 gives 2 + 1 =
    // 3.
    if (ctrlAlt && keysym >= XKB_KEY_F1 && keysym < XKB_KEY_F1 + Terminals) {
        return static_cast<int>(keysym - XKB_KEY_F1) + 1;
    }
    return 0;
}

[[nodiscard]] bool HeldBack(Word key) {
    return key == VK_CONTROL || key == VK_MENU;
}

} // namespace

TKeyAction TKeyRule::Press(std::uint32_t keysym, bool ctrlAlt) {
    if (const int terminal = TerminalOf(keysym, ctrlAlt); terminal != 0) {
        held_.reset();
        return {std::nullopt, terminal};
    }
    const Word key = xkb::VirtualKeyOf(keysym);
    if (HeldBack(key)) {
        // The first key held stays: Ctrl then Alt, with nothing else, raises Ctrl on whichever
        // release comes first and nothing on the second.
        if (!held_) {
            held_ = key;
        }
        return {};
    }
    held_.reset();
    return {key, 0};
}

TKeyAction TKeyRule::Release(std::uint32_t keysym) {
    if (!held_ || !HeldBack(xkb::VirtualKeyOf(keysym))) {
        return {};
    }
    const Word key = *held_;
    held_.reset();
    return {key, 0};
}

} // namespace forms::console
