#include "forms/win32/Foreground.h"

#include "forms/win32/TestBreaks.h"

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
    if constexpr (BreakForeground) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        return false;
    }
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
    if (!BreakForeground && !Topmost(window)) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, KeepPlace);
    }
}

TStepBehind StepBehindPlace(bool activatedKnown, bool activatedOurs, bool activatedTopmost) {
    if (!activatedKnown) {
        return TStepBehind::TopOfNormal;
    }
    if (activatedOurs) {
        return TStepBehind::Stay;
    }
    // Placed after a window that is not topmost, a topmost window loses topmost; after a
    // topmost one (Task Manager kept on top) it would stay topmost, so it goes to the top of
    // the windows that are not.
    return activatedTopmost ? TStepBehind::TopOfNormal : TStepBehind::AfterIt;
}

void StepBehind(HWND window, HWND activated) {
    if (!Topmost(window)) {
        return;
    }
    const bool known = activated != nullptr;
    switch (
        StepBehindPlace(known, known && OfThisProgram(activated), known && Topmost(activated))) {
    case TStepBehind::Stay:
        break;
    case TStepBehind::AfterIt:
        SetWindowPos(window, activated, 0, 0, 0, 0, KeepPlace);
        break;
    case TStepBehind::TopOfNormal:
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, KeepPlace);
        break;
    }
}

} // namespace forms::win32
