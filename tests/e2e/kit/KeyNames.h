#pragma once

#include "kit/Driver.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

// The X keysym of an XKB keysym name; throws for a name XKB does not know.
[[nodiscard]] std::uint32_t KeysymOf(const Key& name);

// The evdev key code (linux/input-event-codes.h) of the key that gives name at its first
// level on a US keyboard, for input paths that take key codes (KWin's fake input, mutter's
// RemoteDesktop); throws when no key gives it.
[[nodiscard]] std::uint32_t EvdevCodeOf(const Key& name);

// A key of an input path that takes evdev codes: the code, and whether it goes down or up.
using EvdevKeySink = std::function<void(std::uint32_t code, bool pressed)>;

// A chord as a hand types it: every key down in order, then up in the reverse order.
void TapEvdevChord(const std::vector<Key>& chord, const EvdevKeySink& key);

// One key down, held, then up.
void HoldEvdevKey(const Key& name, std::chrono::milliseconds held, const EvdevKeySink& key);

} // namespace kit
