/*
 * Turns evdev key codes into keysyms through an xkbcommon state, passes them to the key rule, then
 * feeds the same event into the state so that the modifiers follow the keys. Context, keymap and
 * state are built in that order, each from the one before. When that chain breaks, there is no
 * state: keysyms come from a small fixed table and no modifier reads as active.
 */
#include "forms/console/Keyboard.h"

#include "forms/xkb/Context.h"

#include <array>
#include <linux/input-event-codes.h>
#include <utility>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace forms::console {

namespace {

// evdev key codes are xkb key codes less 8.
constexpr std::uint32_t EvdevToXkb = 8;

// A null name asks xkbcommon for its default. The pointer looks into the string, which has to
// outlive its use.
[[nodiscard]] const char* NameOrDefault(const std::string& name) {
    return name.empty() ? nullptr : name.c_str();
}

// Without any keymap (no XKB data installed) the keys that matter still do what they should.
[[nodiscard]] std::uint32_t BareKeysym(std::uint32_t code) {
    constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 9> Keys{{
        {KEY_TAB, XKB_KEY_Tab},
        {KEY_ENTER, XKB_KEY_Return},
        {KEY_ESC, XKB_KEY_Escape},
        {KEY_SPACE, XKB_KEY_space},
        {KEY_LEFTCTRL, XKB_KEY_Control_L},
        {KEY_RIGHTCTRL, XKB_KEY_Control_R},
        {KEY_LEFTALT, XKB_KEY_Alt_L},
        {KEY_RIGHTALT, XKB_KEY_Alt_R},
        {KEY_LEFTSHIFT, XKB_KEY_Shift_L},
    }};
    for (const auto& [key, keysym] : Keys) {
        if (key == code) {
            return keysym;
        }
    }
    // evdev numbers F1 to F10 in one run and F11 and F12 elsewhere, so the offset holds only this
    // far: KEY_F4 gives XKB_KEY_F1 + 3, which is XKB_KEY_F4.
    if (code >= KEY_F1 && code <= KEY_F10) {
        return XKB_KEY_F1 + (code - KEY_F1);
    }
    return XKB_KEY_VoidSymbol;
}

} // namespace

TKeyboard::TKeyboard(const TKeyboardSettings& settings) : context_(xkb::NewQuietContext()) {
    if (!context_) {
        return;
    }
    const xkb_rule_names names{nullptr, NameOrDefault(settings.Model),
                               NameOrDefault(settings.Layout), NameOrDefault(settings.Variant),
                               NameOrDefault(settings.Options)};
    keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap_) {
        // Settings naming a layout this system lacks: the defaults rather than no keymap.
        keymap_.reset(
            xkb_keymap_new_from_names(context_.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    Reset();
}

// A new state has no key down and no modifier set, so a release that went unseen leaves nothing
// stuck. The constructor also gets its first state here.
void TKeyboard::Reset() {
    state_.reset(keymap_ ? xkb_state_new(keymap_.get()) : nullptr);
    rule_.Reset();
}

std::uint32_t TKeyboard::KeysymOf(std::uint32_t code) const {
    return state_ ? xkb_state_key_get_one_sym(state_.get(), code + EvdevToXkb) : BareKeysym(code);
}

// xkbcommon answers -1 for a modifier the keymap does not have; the test for more than 0 takes
// that as not active.
bool TKeyboard::Active(const char* modifier) const {
    return state_ &&
           xkb_state_mod_name_is_active(state_.get(), modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

TKeyAction TKeyboard::Key(std::uint32_t code, bool pressed) {
    // The symbol as the key went down, before it changes the modifiers itself.
    const std::uint32_t keysym = KeysymOf(code);
    // The modifiers are read before the state takes this event, so Ctrl and Alt count only if
    // earlier presses put them down.
    const TKeyAction action =
        pressed ? rule_.Press(keysym, Active(XKB_MOD_NAME_CTRL) && Active(XKB_MOD_NAME_ALT))
                : rule_.Release(keysym);
    if (state_) {
        xkb_state_update_key(state_.get(), code + EvdevToXkb, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    }
    return action;
}

std::uint8_t TKeyboard::Modifiers() const {
    std::uint8_t bits = 0;
    const std::array<std::pair<const char*, TShiftFlag>, 3> flags{{
        {XKB_MOD_NAME_SHIFT, ssShift},
        {XKB_MOD_NAME_CTRL, ssCtrl},
        {XKB_MOD_NAME_ALT, ssAlt},
    }};
    for (const auto& [name, flag] : flags) {
        if (Active(name)) {
            bits = static_cast<std::uint8_t>(bits | flag);
        }
    }
    return bits;
}

} // namespace forms::console
