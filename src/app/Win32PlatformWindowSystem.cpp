#include "PlatformWindowSystem.h"
#include "forms/win32/Win32WindowSystem.h"

// On Windows there is one window system to talk to.
std::unique_ptr<forms::TWindowSystem> OpenPlatformWindowSystem() {
    return std::make_unique<forms::win32::TWin32WindowSystem>();
}
