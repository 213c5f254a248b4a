// The Win32 window system's own rules, on Windows' real window manager (Wine's here).
#include "forms/win32/Win32WindowSystem.h"

#include "forms/win32/PrimaryMonitor.h"
#include "forms/win32/Rects.h"

#include <gtest/gtest.h>
#include <string>

using namespace forms;
using namespace forms::win32;

namespace {

TWindowParams Params(const char* title, bool maximized) {
    TWindowParams params;
    params.Bounds = {40, 30, 40 + 362, 30 + 245};
    params.Maximized = maximized;
    params.Title = title;
    return params;
}

HWND HwndOf(const wchar_t* title) {
    HWND hwnd = FindWindowW(L"VeskoraForm", title);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

TRect WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return RectOf(r);
}

// Windows has no windows to give where there is no display (Wine without X, a service).
#define SKIP_WITHOUT_DISPLAY()                                                                     \
    if (GetSystemMetrics(SM_CMONITORS) == 0 || !CanCreateWindows()) {                              \
        GTEST_SKIP() << "no display to create windows on";                                         \
    }

bool CanCreateWindows() {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) {
        return false;
    }
    DestroyWindow(probe);
    return true;
}

std::string Describe(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
           " x " + std::to_string(r.Height());
}

// Handlers can destroy a window while events naming it are still queued.
TEST(Win32WindowSystem, ForgetsTheQueuedEventsOfADestroyedWindow) {
    SKIP_WITHOUT_DISPLAY();
    TWin32WindowSystem system;
    const THandle first = system.CreateWindow(Params("first", false));
    const THandle second = system.CreateWindow(Params("second", false));
    // Sent from this thread, each is translated at once and queued.
    SendMessageW(HwndOf(L"first"), WM_CLOSE, 0, 0);
    SendMessageW(HwndOf(L"second"), WM_CLOSE, 0, 0);
    system.DestroyWindow(first);
    const auto event = system.PollEvent();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->Kind, TEventKind::CloseRequest);
    EXPECT_EQ(event->Window, second);
}

// Whatever moves a maximized form (a display change, an unplugged monitor, Windows' own
// rearranging, a restore to a rectangle from before a change) leaves it on the primary monitor;
// a form that is not maximized goes where it is put.
TEST(Win32WindowSystem, AMaximizedFormStaysOverThePrimaryMonitor) {
    SKIP_WITHOUT_DISPLAY();
    TWin32WindowSystem system;
    system.CreateWindow(Params("maximized", true));
    system.CreateWindow(Params("designed", false));
    HWND maximized = HwndOf(L"maximized");
    HWND designed = HwndOf(L"designed");
    const TRect monitor = PrimaryMonitor();
    for (HWND hwnd : {maximized, designed}) {
        SetWindowPos(hwnd, nullptr, 10, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EXPECT_EQ(WindowRect(maximized), monitor) << Describe(WindowRect(maximized));
    EXPECT_EQ(WindowRect(designed), (TRect{10, 20, 310, 220})) << Describe(WindowRect(designed));

    // Minimized with a restore rectangle from another mode, restored: the monitor again.
    ShowWindow(maximized, SW_SHOWMINNOACTIVE);
    ASSERT_NE(IsIconic(maximized), FALSE);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_NE(GetWindowPlacement(maximized, &placement), FALSE);
    placement.rcNormalPosition = {5, 5, 805, 605};
    placement.showCmd = SW_SHOWMINNOACTIVE;
    ASSERT_NE(SetWindowPlacement(maximized, &placement), FALSE);
    ShowWindow(maximized, SW_RESTORE);
    EXPECT_EQ(WindowRect(maximized), monitor) << Describe(WindowRect(maximized));
}

// Windows may leave out which window took the activation (another thread's): the form is
// then behind it all the same, not topmost over the window the user switched to.
TEST(Win32WindowSystem, ActivationLostToAWindowNotNamedEndsTopmost) {
    SKIP_WITHOUT_DISPLAY();
    TWin32WindowSystem system;
    system.ShowWindow(system.CreateWindow(Params("shown", true)));
    HWND shown = HwndOf(L"shown");
    const auto topmost = [&] {
        return (GetWindowLongPtrW(shown, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    ASSERT_TRUE(topmost());
    SendMessageW(shown, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(topmost());
    SendMessageW(shown, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(topmost());
}

// Paints as the form does when this system's loop hands it a Paint: two white lines on black.
void PaintLines(TWin32WindowSystem& system, THandle form) {
    TRasterTarget& target = system.BeginPaint(form);
    const TRect lines[] = {{10, 0, 11, 245}, {0, 20, 362, 21}};
    target.FillRects(clWhite, lines);
    system.EndPaint(form);
}

// A WM_PAINT that a loop not ours dispatches (the task-bar entry's menu, a modal loop), as
// the test's own loop does here.
void RepaintFromAnotherLoop(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    MSG msg{};
    while (PeekMessageW(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE) != FALSE) {
        DispatchMessageW(&msg);
    }
}

TEST(Win32WindowSystem, APaintFromAnotherLoopShowsTheLastPictureWhole) {
    SKIP_WITHOUT_DISPLAY();
    TWin32WindowSystem system;
    const THandle form = system.CreateWindow(Params("painted", false));
    system.SetBackground(form, clBlack);
    system.ShowWindow(form);
    HWND hwnd = HwndOf(L"painted");
    while (const auto event = system.PollEvent()) {
        if (event->Kind == TEventKind::Paint) {
            PaintLines(system, form);
        }
    }
    const auto pixel = [&](int x, int y) {
        HDC dc = GetDC(hwnd);
        const COLORREF rgb = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return rgb;
    };
    ASSERT_EQ(pixel(10, 100), clWhite);

    RepaintFromAnotherLoop(hwnd);
    EXPECT_EQ(pixel(10, 100), clWhite) << "the column";
    EXPECT_EQ(pixel(200, 20), clWhite) << "the row";
    EXPECT_EQ(pixel(200, 100), clBlack) << "the background";
    EXPECT_FALSE(system.PollEvent()) << "nothing more to paint";

    // A step asked for a new picture that this loop has not painted yet: the other loop shows
    // the new background alone, and this loop paints the whole picture when it runs again.
    system.SetBackground(form, clRed);
    system.Erase(form, {0, 0, 362, 245});
    RepaintFromAnotherLoop(hwnd);
    EXPECT_EQ(pixel(10, 100), clRed);
    const auto event = system.PollEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Kind, TEventKind::Paint);
    EXPECT_EQ(event->Area, (TRect{0, 0, 362, 245}));
}

} // namespace
