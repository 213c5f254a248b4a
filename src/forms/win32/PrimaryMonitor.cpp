#include "forms/win32/PrimaryMonitor.h"

#include "forms/win32/Rects.h"
#include "forms/win32/WinApi.h"

namespace forms::win32 {

TMonitorAreas PrimaryMonitorAreas() {
    // The primary monitor is the one whose top-left corner is the origin of the screen.
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == FALSE) {
        const TRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return {screen, screen};
    }
    return {RectOf(info.rcMonitor), RectOf(info.rcWork)};
}

} // namespace forms::win32
