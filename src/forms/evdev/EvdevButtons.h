#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <optional>

namespace forms::evdev {

// The mouse button for a Linux input (evdev) button code, as Wayland seats and libinput give
// them: left, right and middle only. Side buttons and the rest raise nothing.
[[nodiscard]] std::optional<TMouseButton> MouseButtonOf(std::uint32_t evdevButton);

} // namespace forms::evdev
