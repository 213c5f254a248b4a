#include "forms/WindowSystem.h"
#include "forms/win32/Win32WindowSystem.h"

namespace forms {

// On Windows there is one window system to talk to.
std::unique_ptr<TWindowSystem> OpenPlatformWindowSystem() {
    return std::make_unique<win32::TWin32WindowSystem>();
}

} // namespace forms
