#include "forms/win32/Foreground.h"

namespace forms::win32 {

namespace {

constexpr UINT KeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

[[nodiscard]] bool OfThisProgram(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

[[nodiscard]] bool Topmost(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

} // namespace

bool BringToFront(HWND window) {
    StayInFront(window);
    ShowWindow(window, SW_SHOW);
    if (GetForegroundWindow() == window ||
        (SetForegroundWindow(window) != FALSE && GetForegroundWindow() == window)) {
        return true;
    }
    // Until the user comes to it, so that the entry says where the keyboard is wanted.
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = window;
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
    return false;
}

void StayInFront(HWND window) {
    if (!Topmost(window)) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, KeepPlace);
    }
}

void StepBehind(HWND window, HWND activated) {
    if (activated == nullptr || OfThisProgram(activated) || !Topmost(window)) {
        return;
    }
    // Placed after a window that is not topmost, a topmost window loses topmost; after a
    // topmost one (Task Manager kept on top) it would stay topmost, so it goes to the top of
    // the windows that are not.
    SetWindowPos(window, Topmost(activated) ? HWND_NOTOPMOST : activated, 0, 0, 0, 0, KeepPlace);
}

} // namespace forms::win32
