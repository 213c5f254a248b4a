#pragma once

#include "OwnWindow.h"
#include "Veskora.h"
#include "Win32.h"

#include <string>

namespace driver {

// veskora.exe's icon resource holds an image of exactly each size Windows asks for.
void ExpectIconSizes(const std::wstring& exe);

// Its window is the foreground window, within the start bound.
void ExpectForeground(const TVeskora& veskora, HWND window);
// ... and topmost, above the task bar and every other window.
void ExpectForegroundAndTopmost(const TVeskora& veskora, HWND window);
// Its task-bar entry as the window itself makes it: unowned, WS_EX_APPWINDOW and no
// WS_EX_TOOLWINDOW, titled "Veskora".
void ExpectTaskBarEntry(HWND window);
// The entry's icons: both answered by WM_GETICON.
void ExpectIconsAnswered(HWND window);
// Another program's window put in front and clicked: Veskora is no longer topmost over it.
void ExpectClickInFrontStepsBehind(const TOwnWindow& other, HWND window);
// A click on Veskora where the other window leaves it bare brings it back in front.
void ExpectFirstClickActivates(const TVeskora& veskora, HWND window, const RECT& monitor);
// Its window covers the primary monitor's rcMonitor exactly.
void ExpectCoversMonitor(HWND window, const RECT& monitor);
// The task bar lies below it in z-order; not checked where there is no task bar shown.
void ExpectAboveTaskBar(HWND window);

// What Windows sends at log-off: WM_QUERYENDSESSION is answered yes, and WM_ENDSESSION does not
// return, as the process must end with status 0 from inside it (once it has returned, Windows
// ends whatever still runs with a status of its own). The status is the caller's to wait for.
void EndSessionAsWindowsDoes(const TVeskora& veskora);

} // namespace driver
