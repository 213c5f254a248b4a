/*
 * Turns XKB key names into X keysyms and evdev codes, and plays chords and held keys into a sink
 * that takes such codes. A name is first resolved to its keysym, then looked for in a US keymap
 * that is compiled afresh on each call. A name that fails either step throws before the sink sees
 * a press.
 */
#include "kit/KeyNames.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <xkbcommon/xkbcommon.h>

namespace kit {

namespace {

// XKB numbers a key by its evdev code plus 8.
constexpr xkb_keycode_t EvdevOffset = 8;

struct ContextUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapUnref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

} // namespace

std::uint32_t KeysymOf(const Key& name) {
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol) {
        throw std::invalid_argument("no keysym is named \"" + name + "\"");
    }
    return keysym;
}

std::uint32_t EvdevCodeOf(const Key& name) {
    const xkb_keysym_t wanted = KeysymOf(name);
    // The flag keeps the XKB_DEFAULT_* environment variables from supplying keymap names.
    const std::unique_ptr<xkb_context, ContextUnref> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    const std::unique_ptr<xkb_keymap, KeymapUnref> keymap(
        context ? xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS)
                : nullptr);
    if (!keymap) {
        throw std::runtime_error("no US keymap from XKB's data");
    }
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap.get());
         code <= xkb_keymap_max_keycode(keymap.get()); ++code) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), code, 0, 0, &syms);
        // Keycodes are unsigned, so the offset test keeps the subtraction from wrapping. For "a",
        // XKB code 38 gives evdev 30. Only level 0 is searched, so "A", which needs Shift, is not
        // found.
        if (count > 0 && syms[0] == wanted && code >= EvdevOffset) {
            return code - EvdevOffset;
        }
    }
    throw std::invalid_argument("no key of a US keyboard gives \"" + name + "\"");
}

void TapEvdevChord(const std::vector<Key>& chord, const EvdevKeySink& key) {
    std::vector<std::uint32_t> codes;
    codes.reserve(chord.size());
    for (const auto& name : chord) {
        // Resolving the whole chord first means that a bad name throws with no key left down.
        codes.push_back(EvdevCodeOf(name));
    }
    for (const auto code : codes) {
        key(code, true);
    }
    std::for_each(codes.rbegin(), codes.rend(), [&](std::uint32_t code) { key(code, false); });
}

void HoldEvdevKey(const Key& name, std::chrono::milliseconds held, const EvdevKeySink& key) {
    const auto code = EvdevCodeOf(name);
    key(code, true);
    std::this_thread::sleep_for(held);
    key(code, false);
}

} // namespace kit
