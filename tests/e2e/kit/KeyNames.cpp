/*
 * Looks a key name up in libxkbcommon, matching case exactly, and turns its "no symbol" answer
 * into an exception.
 */
#include "kit/KeyNames.h"

#include <stdexcept>
#include <xkbcommon/xkbcommon.h>

namespace kit {

std::uint32_t KeysymOf(const Key& name) {
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol) {
        throw std::invalid_argument("no keysym is named \"" + name + "\"");
    }
    return keysym;
}

} // namespace kit
