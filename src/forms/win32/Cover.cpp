/*
 * Keeps a window on the primary monitor's rectangle: a shown one by its position and by rewriting
 * pending changes, a minimized one by its restore placement.
 */
#include "forms/win32/Cover.h"

#include "forms/win32/PrimaryMonitor.h"

namespace forms::win32 {

void CoverIn(WINDOWPOS& pos, const TRect& monitor) {
    if ((pos.flags & SWP_NOMOVE) != 0 && (pos.flags & SWP_NOSIZE) != 0) {
        return; // z-order, showing or frame changes only
    }
    pos.x = monitor.Left;
    pos.y = monitor.Top;
    pos.cx = monitor.Width();
    pos.cy = monitor.Height();
    // Left set, either flag would make Windows ignore the values just written.
    pos.flags &= ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
}

RECT WorkspaceRectOf(const TRect& screen, TPoint workOrigin) {
    // With a work area that starts at (0, 40), a screen top of 0 becomes -40.
    return {screen.Left - workOrigin.X, screen.Top - workOrigin.Y, screen.Right - workOrigin.X,
            screen.Bottom - workOrigin.Y};
}

void CoverPrimaryMonitor(HWND window) {
    const TRect monitor = PrimaryMonitor();
    SetWindowPos(window, nullptr, monitor.Left, monitor.Top, monitor.Width(), monitor.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// SetWindowPos on a minimized window moves its icon, not the rectangle it comes back to.
void RestoreOverPrimaryMonitor(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement) == FALSE) {
        return;
    }
    const TMonitorAreas areas = PrimaryMonitorAreas();
    placement.rcNormalPosition = WorkspaceRectOf(areas.Whole, {areas.Work.Left, areas.Work.Top});
    // SetWindowPlacement applies this too, so the window stays minimized and is not activated.
    placement.showCmd = SW_SHOWMINNOACTIVE;
    // Kept, this flag would make the restore maximize the window.
    placement.flags &= ~static_cast<UINT>(WPF_RESTORETOMAXIMIZED);
    SetWindowPlacement(window, &placement);
}

} // namespace forms::win32
