#pragma once

#include "CheckRunner.h"
#include "Wine.h"
#include "xharness/Desktop.h"

#include <filesystem>

namespace wine {

// The Windows build under test and the test programs built with it.
struct Builds {
    std::filesystem::path Program;   // veskora.exe as it ships
    std::filesystem::path Throwing;  // the same form library with a handler that throws
    std::filesystem::path BoxProbe;  // reads the message boxes on the Windows desktop
    std::filesystem::path UnitTests; // folder of the cross-built unit tests
    std::filesystem::path Packages;  // folder holding the .msi
};

// First frame, every screen pixel-exact, clamps, double clicks, ignored buttons.
void AddScreenChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                     const Builds& builds);
// Keys that close it with status 0, and the plain Tab that does not.
void AddKeyChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                  const Builds& builds);
// Minimize and restore, started minimized, the window manager's close.
void AddWindowManagerChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                            const Builds& builds);
// The end of the session ends it with status 0; last, as it ends the Windows session.
void AddEndOfSessionCheck(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                          const Builds& builds);
// The box for an exception in a handler.
void AddErrorBoxChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                       const Builds& builds);
// The .msi installs and uninstalls.
void AddInstallerChecks(CheckRunner& checks, const Wine& wine, const Builds& builds);
// Each cross-built unit-test program passes under Wine.
void AddUnitTestChecks(CheckRunner& checks, const Wine& wine, const Builds& builds);

} // namespace wine
