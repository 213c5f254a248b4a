/*
 * Checks where the program's window stands: in front, over the whole monitor and above the task
 * bar. The first two poll, since a new window needs time to get there; the z-order is looked at
 * once. A desktop without a shown task bar gives TNotChecked, which the report counts apart from
 * failures.
 */
#include "Checks.h"
#include "Report.h"
#include "Wait.h"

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
    const bool foreground = WaitUntil([&] { return GetForegroundWindow() == window; }, StartBound);
    // An ended program is reported as such rather than as a lost foreground.
    Expect(veskora.Running(), "veskora.exe ended");
    Expect(foreground, "the foreground window is the " + DescribeWindow(GetForegroundWindow()) +
                           ", not Veskora's " + DescribeWindow(window));
}

void ExpectCoversMonitor(HWND window, const RECT& monitor) {
    RECT area{};
    // Until it has covered the monitor it may still be on its way there.
    const bool covers = WaitUntil(
        [&] {
            GetWindowRect(window, &area);
            // All four edges must agree: (0, 0)-(1920, 1040) on a 1920 by 1080 monitor fails.
            return EqualRect(&area, &monitor) != FALSE;
        },
        ChangeBound);
    Expect(covers,
           "its window is at " + Describe(area) + ", the primary monitor at " + Describe(monitor));
}

void ExpectAboveTaskBar(HWND window) {
    const HWND taskBar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (taskBar == nullptr) {
        throw TNotChecked("this desktop has no task bar (no Shell_TrayWnd window)");
    }
    if (IsWindowVisible(taskBar) == FALSE) {
        throw TNotChecked("the task bar (Shell_TrayWnd) is not shown on this desktop");
    }
    // The z-order from Veskora's window down: the task bar must come after it.
    for (HWND below = GetWindow(window, GW_HWNDNEXT); below != nullptr;
         below = GetWindow(below, GW_HWNDNEXT)) {
        if (below == taskBar) {
            return;
        }
    }
    // The walk reached the bottom without meeting the task bar, so it is not below.
    throw TCheckFailed("the task bar (Shell_TrayWnd) lies above Veskora's window");
}

} // namespace driver
