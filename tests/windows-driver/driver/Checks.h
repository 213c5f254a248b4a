#pragma once

#include "Veskora.h"
#include "Win32.h"

#include <string>

namespace driver {

// veskora.exe's icon resource holds an image of exactly each size Windows asks for.
void ExpectIconSizes(const std::wstring& exe);

// Its window is the foreground window, within the start bound.
void ExpectForeground(const TVeskora& veskora, HWND window);
// Its window covers the primary monitor's rcMonitor exactly.
void ExpectCoversMonitor(HWND window, const RECT& monitor);
// The task bar lies below it in z-order; not checked where there is no task bar shown.
void ExpectAboveTaskBar(HWND window);

// What Windows sends at log-off: WM_QUERYENDSESSION is answered yes, and WM_ENDSESSION does not
// return, as the process must end with status 0 from inside it (once it has returned, Windows
// ends whatever still runs with a status of its own). The status is the caller's to wait for.
void EndSessionAsWindowsDoes(const TVeskora& veskora);

} // namespace driver
