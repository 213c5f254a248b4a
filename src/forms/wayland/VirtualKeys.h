#pragma once

#include "forms/Types.h"

#include <cstdint>

namespace forms::wayland {

// The virtual key code for an xkb keysym (the keysym the layout in force gives the key);
// VK_OTHER for a key without a code of its own.
[[nodiscard]] Word VirtualKeyOf(std::uint32_t keysym);

} // namespace forms::wayland
