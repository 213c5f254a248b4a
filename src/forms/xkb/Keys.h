#pragma once

#include "forms/Types.h"

#include <cstdint>

namespace forms::xkb {

// The virtual key of an xkb keysym (the symbol the layout in force gives the key), shared by
// the window systems that read keys through xkbcommon: never 0, so every press is a key-down
// of some key.
[[nodiscard]] Word VirtualKeyOf(std::uint32_t keysym);

} // namespace forms::xkb
