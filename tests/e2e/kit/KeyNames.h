#pragma once

#include "kit/Driver.h"

#include <cstdint>

namespace kit {

// The X keysym of an XKB keysym name; throws for a name XKB does not know.
[[nodiscard]] std::uint32_t KeysymOf(const Key& name);

} // namespace kit
