#include "forms/win32/Cover.h"
#include "forms/win32/Foreground.h"
#include "forms/win32/GdiTarget.h"
#include "forms/win32/InputMapping.h"
#include "forms/win32/PrimaryMonitor.h"
#include "forms/win32/Rects.h"
#include "forms/win32/TestBreaks.h"
#include "forms/win32/Win32WindowSystem.h"

#include <imm.h>

namespace forms::win32 {

namespace {

[[nodiscard]] bool Held(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

[[nodiscard]] TModifiers HeldModifiers() {
    return {Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU)};
}

[[nodiscard]] TPoint PointOf(LPARAM lParam) {
    // Signed: a press captured outside the window has negative coordinates.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

LRESULT TWin32WindowSystem::Translate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const THandle handle = hwnd != nullptr ? HandleOf(hwnd) : NoHandle;
    TWindow* window = Find(handle);
    if (hwnd != nullptr && window == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (window == nullptr) { // the thread's own messages
        if (message == BoxDoneMessage) {
            queue_.Push(TEvent::BoxDismissed(static_cast<THandle>(wParam)));
        } else if (message == WM_QUIT) {
            queue_.Push(TEvent::EndSession());
        }
        return 0;
    }
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area{};
        auto* dc = reinterpret_cast<HDC>(wParam);
        if (GetClipBox(dc, &area) != ERROR) {
            FillSolid(dc, window->Background, area);
        }
        return TRUE;
    }
    case WM_PAINT:
        if (hwnd == loopPaint_) { // painted when the form handles the event
            RECT area{};
            GetUpdateRect(hwnd, &area, FALSE);
            queue_.Push(TEvent::Paint(handle, RectOf(area)));
        } else { // from a loop not ours (the entry's menu, a modal loop): the last picture
            PaintFromOtherLoop(*window);
        }
        return 0;

    case WM_GETICON:
        // The task bar and Alt+Tab ask the window first; a shell that asks only the window
        // would show a blank entry with the class's icons alone.
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? icon_ : smallIcon_);

    case WM_MOUSEACTIVATE:
        // The press that activates the form is delivered like any other, also when Windows
        // refused it the foreground: that first click gives it the keyboard and steps.
        return MA_ACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The capture lets the release reach this window wherever the pointer goes.
        SetCapture(hwnd);
        [[fallthrough]];
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        if (const auto press = ButtonPressOf(message)) {
            queue_.Push(TEvent::MouseDown(
                handle, press->Button, MouseShiftStateOf(wParam, Held(VK_MENU), press->DoubleClick),
                PointOf(lParam)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            ::ReleaseCapture();
        }
        return 0;
    case WM_CONTEXTMENU:
        return 0; // releasing the right button shows no menu

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (BreakTab && wParam == VK_TAB) {
            queue_.Push(TEvent::Close(handle));
            return 0;
        }
        const UINT imeKey = wParam == VK_PROCESSKEY ? ImmGetVirtualKey(hwnd) : 0;
        if (const auto key = KeyOf(wParam, imeKey)) {
            queue_.Push(TEvent::KeyDown(handle, *key, KeyShiftStateOf(HeldModifiers())));
        }
        if (message == WM_SYSKEYDOWN) {
            break; // Alt+F4 still becomes SC_CLOSE
        }
        return 0;
    }
    case WM_KEYUP:    // PrintScreen's release among them: it closes nothing (see KeyOf)
    case WM_SYSKEYUP: // the default would open the window menu on Alt's release
    case WM_CHAR:
    case WM_SYSCHAR: // the default beeps for Alt+letter with no menu
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return 0;
    case WM_HELP:
        return TRUE; // F1 shows no help

    case WM_SYSCOMMAND:
        // The entry's menu keeps Restore, Minimize and Close.
        switch (wParam & 0xFFF0U) {
        case SC_KEYMENU:
        case SC_MAXIMIZE:
        case SC_MOVE:
        case SC_SIZE:
            return 0;
        // No screen saver and no monitor sleep over the pattern; minimized, nobody looks.
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
            if (IsIconic(hwnd) == FALSE) {
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE: // a key's WM_CLOSE, Alt+F4, Close on the task-bar entry
        queue_.Push(TEvent::Close(handle));
        return 0;

    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            StepBehind(hwnd, reinterpret_cast<HWND>(lParam));
        } else {
            StayInFront(hwnd);
            if (IsWindowEnabled(hwnd) == FALSE) {
                PostMessageW(hwnd, HandOverMessage, 0, 0);
            }
        }
        break; // the default gives the form the keyboard focus
    case HandOverMessage:
        // The entry activated the form while its error box is up: the box takes the keys.
        if (HWND box = GetLastActivePopup(hwnd);
            box != hwnd && IsWindowEnabled(hwnd) == FALSE && GetActiveWindow() == hwnd) {
            SetForegroundWindow(box);
        }
        return 0;

    case WM_WINDOWPOSCHANGED: // shown, hidden, minimized or restored
        awake_.Follow(AnyFormShown());
        break; // the default sends WM_SIZE and WM_MOVE
    case WM_WINDOWPOSCHANGING:
        if (window->Maximized && IsIconic(hwnd) == FALSE) {
            CoverIn(*reinterpret_cast<WINDOWPOS*>(lParam), PrimaryMonitor());
        }
        break;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        // Still the whole primary monitor, whatever Windows suggests for the new mode; the
        // class's redraw styles then repaint it whole at its new size.
        if (window->Maximized) {
            if (IsIconic(hwnd) != FALSE) {
                RestoreOverPrimaryMonitor(hwnd);
            } else if (IsWindowVisible(hwnd) != FALSE) {
                CoverPrimaryMonitor(hwnd);
            }
        }
        return 0;

    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // Once every window has answered, Windows may end the process with a status of its
        // own before the loop runs again; nothing here is kept or saved, so the program ends
        // now, as Run would have: with 0.
        if (wParam != FALSE) {
            ExitProcess(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace forms::win32
