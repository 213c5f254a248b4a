#include "PlatformWindowSystem.h"

#include "forms/Exception.h"
#include "forms/posix/SignalWatch.h"
#include "forms/x11/X11WindowSystem.h"
#ifdef VESKORA_HAVE_WAYLAND
#include "forms/wayland/WaylandWindowSystem.h"
#endif
#ifdef VESKORA_HAVE_CONSOLE
#include "forms/console/ConsoleWindowSystem.h"
#endif

#include <cstdlib>
#include <string>

// The one place that decides which display system to talk to: a Wayland compositor when one is
// named and accepts the connection, else the X server (XWayland included), else the text
// console's own display. When none can be had, the one line says what was tried and why each
// failed.
std::unique_ptr<forms::TWindowSystem> OpenPlatformWindowSystem() {
    forms::posix::BlockCloseSignals();
    std::string problems;
#ifdef VESKORA_HAVE_WAYLAND
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (compositor != nullptr && *compositor != '\0') {
        try {
            return std::make_unique<forms::wayland::TWaylandWindowSystem>();
        } catch (const forms::EWindowSystemError& error) {
            problems = std::string(error.what()) + "; then X: "; // X may still be reachable
        }
    }
#endif
    try {
        return std::make_unique<forms::x11::TX11WindowSystem>();
    } catch (const forms::EWindowSystemError& error) {
        problems += error.what();
    }
#ifdef VESKORA_HAVE_CONSOLE
    try {
        return std::make_unique<forms::console::TConsoleWindowSystem>();
    } catch (const forms::EWindowSystemError& error) {
        problems += std::string("; then console: ") + error.what();
    }
#endif
    throw forms::EWindowSystemError(problems);
}
