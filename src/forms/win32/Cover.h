#pragma once

#include "forms/Rect.h"
#include "forms/win32/WinApi.h"

namespace forms::win32 {

// How a form that fills the primary monitor stays on it: every move or resize Windows makes
// of it (a display change, an unplugged monitor, Windows' own rearranging after one, a restore
// to a stale rectangle) is turned into the monitor's rectangle before it happens.

// Rewrites a WM_WINDOWPOSCHANGING request that moves or sizes the window to cover monitor.
void CoverIn(WINDOWPOS& pos, const TRect& monitor);

// The restore rectangle of a minimized window as SetWindowPlacement takes it: workspace
// coordinates, whose origin is the top-left corner of the primary monitor's work area.
[[nodiscard]] RECT WorkspaceRectOf(const TRect& screen, TPoint workOrigin);

// Places a shown, not minimized window over the primary monitor, z-order unchanged.
void CoverPrimaryMonitor(HWND window);
// Makes the primary monitor the rectangle a minimized window is restored to.
void RestoreOverPrimaryMonitor(HWND window);

} // namespace forms::win32
