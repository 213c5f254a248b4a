#pragma once

#include "Wine.h"
#include "WineBackend.h"
#include "kit/CheckFailure.h"
#include "kit/CheckTable.h"

namespace wine {

// The checks only the Windows build under Wine has, beside the kit's common checks.

// Started from a shortcut set to run minimized: nothing shows until it is restored.
void AddStartedMinimizedCheck(kit::CheckTable& table, WineBackend& backend);
// The box for an exception in a handler: one box, captioned, the window behind takes no
// press while it is up, OK goes on.
void AddErrorBoxChecks(kit::CheckTable& table, WineBackend& backend, xharness::Desktop& desktop);
// Shown, it keeps the display on (the thread's execution state, the screen saver's and the
// monitor's sleep commands answered); minimized and at the end it lets go.
void AddDisplayAwakeChecks(kit::CheckTable& table, WineBackend& backend);
// The window's icons as winex11 shows them (_NET_WM_ICON) are MAINICON at both sizes, and a copy
// with no icons of its own fails that.
void AddWindowIconChecks(kit::CheckTable& table, WineBackend& backend);
// A repaint while a loop not Veskora's runs (the window's menu) shows screen 13's grid whole.
void AddOtherLoopPaintCheck(kit::CheckTable& table, WineBackend& backend,
                            xharness::Desktop& desktop);
// The .msi installs and uninstalls.
void AddInstallerChecks(kit::CheckTable& checks, const Wine& wine, const Builds& builds);
// Each cross-built unit-test program passes under Wine.
void AddUnitTestChecks(kit::CheckTable& checks, const Wine& wine, const Builds& builds);

} // namespace wine
