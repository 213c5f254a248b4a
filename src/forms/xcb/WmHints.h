#pragma once

#include "forms/Icon.h"
#include "forms/Rect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace forms::xcb {

// WM_NORMAL_HINTS asking for this exact place and size (user-chosen, so window managers keep it).
[[nodiscard]] std::array<std::uint32_t, 18> NormalHints(const TRect& bounds, bool fixedSize);

// WM_HINTS: takes keyboard focus, starts in the normal (not iconic) state.
[[nodiscard]] std::array<std::uint32_t, 9> FocusHints();

// _MOTIF_WM_HINTS: no decorations at all (no frame, no title bar, no buttons).
[[nodiscard]] std::array<std::uint32_t, 5> NoDecorations();

// _MOTIF_WM_HINTS for a message box: border, title and menu; it can be moved and closed only.
[[nodiscard]] std::array<std::uint32_t, 5> DialogDecorations();

// _NET_WM_ICON: width, height, then the ARGB pixels row by row; empty for an empty icon.
[[nodiscard]] std::vector<std::uint32_t> IconProperty(const TIcon& icon);

} // namespace forms::xcb
