#include "Checks.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Driver.h"
#include "xharness/Wait.h"

#include <sstream>

namespace driver {

namespace {

std::string Describe(const RECT& r) {
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return text.str();
}

} // namespace

void ExpectForeground(const TVeskora& veskora, HWND window) {
    const bool foreground =
        xharness::WaitUntil([&] { return GetForegroundWindow() == window; }, kit::StateBound, Poll);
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
            GetWindowRect(window, &area);
            return EqualRect(&area, &monitor) != FALSE;
        },
        kit::StateBound, Poll);
    kit::Expect(covers, "its window is at " + Describe(area) + ", the primary monitor at " +
                            Describe(monitor));
}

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
        if (below == taskBar) {
            return;
        }
    }
    throw kit::CheckFailure("the task bar (Shell_TrayWnd) lies above Veskora's window");
}

} // namespace driver
