#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <optional>

namespace forms::x11 {

// The form button of an X pointer button; the wheel (4 to 7) and side buttons (8, 9) have none.
[[nodiscard]] std::optional<TMouseButton> MouseButtonOf(std::uint8_t xButton);

// Shift, Ctrl, Alt (Mod1) and the held buttons of an X event's state field.
[[nodiscard]] TShiftState ShiftStateOf(std::uint16_t xState);

} // namespace forms::x11
