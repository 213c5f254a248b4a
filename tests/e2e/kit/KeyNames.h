#pragma once

#include "kit/Driver.h"

#include <cstdint>

namespace kit {

// The X keysym of an XKB keysym name; throws for a name XKB does not know.
[[nodiscard]] std::uint32_t KeysymOf(const Key& name);

// The evdev key code (linux/input-event-codes.h) of the key that gives name at its first
// level on a US keyboard, for input paths that take key codes (KWin's fake input, mutter's
// RemoteDesktop); throws when no key gives it.
[[nodiscard]] std::uint32_t EvdevCodeOf(const Key& name);

} // namespace kit
