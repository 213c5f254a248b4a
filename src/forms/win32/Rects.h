#pragma once

#include "forms/Rect.h"
#include "forms/win32/WinApi.h"

namespace forms::win32 {

// RECT is half-open like TRect (right and bottom one past the last pixel), so the two convert
// field by field.
[[nodiscard]] constexpr TRect RectOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

[[nodiscard]] constexpr RECT WinRectOf(const TRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}

} // namespace forms::win32
