#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <optional>

namespace forms::wayland {

// The mouse button for an evdev button code: left, right and middle only. Side buttons and
// the rest raise nothing.
[[nodiscard]] std::optional<TMouseButton> MouseButtonOf(std::uint32_t evdevButton);

// The shift-state flag a held button adds.
[[nodiscard]] std::uint8_t ButtonFlagOf(TMouseButton button);

} // namespace forms::wayland
