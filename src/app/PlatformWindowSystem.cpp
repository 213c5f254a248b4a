#include "PlatformWindowSystem.h"

#include "forms/Exception.h"
#include "forms/x11/X11WindowSystem.h"
#ifdef VESKORA_HAVE_WAYLAND
#include "forms/wayland/WaylandWindowSystem.h"
#endif

#include <cstdlib>
#include <string>

// The one place that decides which display system to talk to: a Wayland compositor when one is
// named and accepts the connection, else the X server (XWayland included). When neither can be
// had, the one line says what was tried and why each failed.
std::unique_ptr<forms::TWindowSystem> OpenPlatformWindowSystem() {
    std::string waylandProblem;
#ifdef VESKORA_HAVE_WAYLAND
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (compositor != nullptr && *compositor != '\0') {
        try {
            return std::make_unique<forms::wayland::TWaylandWindowSystem>();
        } catch (const forms::EWindowSystemError& error) {
            waylandProblem = error.what(); // not reachable or not usable: X may still be
        }
    }
#endif
    try {
        return std::make_unique<forms::x11::TX11WindowSystem>();
    } catch (const forms::EWindowSystemError& error) {
        if (waylandProblem.empty()) {
            throw;
        }
        throw forms::EWindowSystemError(waylandProblem + "; then X: " + error.what());
    }
}
