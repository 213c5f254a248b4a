/*
 * Checks what Windows reports about Veskora's window from outside its process: foreground, size,
 * z-order, topmost style, task bar entry and icons. State that follows an event is polled up to
 * StateBound, while the z-order, the entry and the icons are read once. A wrong state fails
 * through kit::Expect or CheckFailure; NotChecked is thrown where the desktop cannot show the
 * thing at all. ExpectForeground is the base of the others that need activation, and TWinDriver
 * calls it before its input.
 */
#include "Checks.h"
#include "Input.h"
#include "OwnWindow.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Driver.h"
#include "xharness/Wait.h"

#include <sstream>

namespace driver {

namespace {

// How long a window may take to answer WM_GETICON: it answers at once unless it hangs.
constexpr UINT IconAnswerBound = 5000;

// ntdll is loaded in every Windows process, so the handle needs no release; only Wine's exports
// wine_get_version.
bool OnWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool Topmost(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::string Describe(const RECT& r) {
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return text.str();
}

} // namespace

// The wait also ends when the program does, so a crash does not use up the whole bound. That is
// why the foreground is read again after it: the wait being true does not say which of the two
// happened.
void ExpectForeground(const TVeskora& veskora, HWND window) {
    const bool foreground =
        xharness::WaitUntil([&] { return GetForegroundWindow() == window || !veskora.Running(); },
                            kit::StateBound, Poll) &&
        GetForegroundWindow() == window;
    // Comes first so that an ended program is reported as such, not as a wrong foreground window.
    kit::Expect(veskora.Running(), "veskora.exe ended");
    kit::Expect(foreground, "the foreground window is the " +
                                DescribeWindow(GetForegroundWindow()) + ", not Veskora's " +
                                DescribeWindow(window));
}

void ExpectCoversMonitor(HWND window, const RECT& monitor) {
    RECT area{};
    // Until it has covered the monitor it may still be on its way there.
    const bool covers = xharness::WaitUntil(
        [&] {
            // area lives outside the lambda so that the message shows the last rectangle read. The
            // match is exact: a window at (-8, -8)-(1928, 1088) on a 1920 by 1080 monitor covers
            // it and still fails.
            GetWindowRect(window, &area);
            return EqualRect(&area, &monitor) != FALSE;
        },
        kit::StateBound, Poll);
    kit::Expect(covers, "its window is at " + Describe(area) + ", the primary monitor at " +
                            Describe(monitor));
}

// Looks once, without waiting, so the window must already have come to its place in the z-order.
void ExpectAboveTaskBar(HWND window) {
    const HWND taskBar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (taskBar == nullptr) {
        throw kit::NotChecked("this desktop has no task bar (no Shell_TrayWnd window)");
    }
    if (IsWindowVisible(taskBar) == FALSE) {
        throw kit::NotChecked("the task bar (Shell_TrayWnd) is not shown on this desktop");
    }
    // The z-order from Veskora's window down: the task bar must come after it.
    for (HWND below = GetWindow(window, GW_HWNDNEXT); below != nullptr;
         below = GetWindow(below, GW_HWNDNEXT)) {
        // With the order Veskora, another window, task bar, the second step finds it. A task bar
        // above is never met, and the walk runs out at null.
        if (below == taskBar) {
            return;
        }
    }
    throw kit::CheckFailure("the task bar (Shell_TrayWnd) lies above Veskora's window");
}

void ExpectForegroundAndTopmost(const TVeskora& veskora, HWND window) {
    ExpectForeground(veskora, window);
    // Polled on its own, since becoming the foreground window does not by itself set the style.
    kit::Expect(xharness::WaitUntil([&] { return Topmost(window); }, kit::StateBound, Poll),
                "it is the foreground window but not topmost (WS_EX_TOPMOST)");
}

// Gathers every fault before failing, so one message names them all.
void ExpectTaskBarEntry(HWND window) {
    std::string wrong;
    if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr) {
        wrong += " owned by the " + DescribeWindow(owner) + ";";
    }
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if ((style & WS_EX_APPWINDOW) == 0) {
        wrong += " no WS_EX_APPWINDOW;";
    }
    if ((style & WS_EX_TOOLWINDOW) != 0) {
        wrong += " WS_EX_TOOLWINDOW (no entry at all);";
    }
    // The extra character is room for the terminating null. For "Veskora" the buffer holds 8,
    // GetWindowTextW returns 7, and the resize drops the null, which would otherwise make the
    // comparison fail.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    if (title != L"Veskora") {
        wrong += " the title is not \"Veskora\";";
    }
    kit::Expect(wrong.empty(), "its " + DescribeWindow(window) + ":" + wrong);
}

void ExpectIconsAnswered(HWND window) {
    std::string wrong;
    bool unsent = false;
    for (const auto& [kind, name] : {std::pair{ICON_BIG, "ICON_BIG"}, {ICON_SMALL, "ICON_SMALL"}}) {
        DWORD_PTR icon = 0;
        // Two results: a return of zero means no answer came, while icon holds what was answered,
        // zero for no icon. SMTO_ABORTIFHUNG gives up before the bound if the window already seems
        // hung.
        const bool answered = SendMessageTimeoutW(window, WM_GETICON, static_cast<WPARAM>(kind), 0,
                                                  SMTO_ABORTIFHUNG, IconAnswerBound, &icon) != 0;
        if (!answered || icon == 0) {
            wrong += std::string(" ") + name;
            unsent = unsent || !answered;
        }
    }
    if (unsent && OnWine()) {
        // Wine 8 packs no WM_GETICON for another process ("not supported yet"): the call fails
        // unsent. An answer of no icon is still a failure there. The Wine tests read the icons
        // winex11 puts on the X window instead.
        throw kit::NotChecked("Wine sends no WM_GETICON to another process");
    }
    kit::Expect(wrong.empty(), "WM_GETICON answers no icon for" + wrong);
}

void ExpectClickInFrontStepsBehind(const TOwnWindow& other, HWND window) {
    // The order matters: where Veskora's topmost window still covers the other one, a click would
    // land on Veskora instead.
    other.PutOnTop();
    other.ClickToFront();
    kit::Expect(xharness::WaitUntil([&] { return !Topmost(window); }, kit::StateBound, Poll),
                "the driver's window was activated in front of it, and it is still topmost over "
                "it");
}

// Clicks directly rather than through TWinDriver::Press, which waits for the foreground before it
// clicks; here the click itself must bring the window there. It proves something only if the
// window was not in front before.
void ExpectFirstClickActivates(const TVeskora& veskora, HWND window, const RECT& monitor) {
    // The left button on screen 0 steps nowhere: the click only activates it.
    Click(POINT{(monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2},
          TButton::Left, 1);
    ExpectForegroundAndTopmost(veskora, window);
}

} // namespace driver
