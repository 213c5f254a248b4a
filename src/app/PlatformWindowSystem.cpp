#include "PlatformWindowSystem.h"

#include "forms/Exception.h"
#include "forms/x11/X11WindowSystem.h"
#ifdef VESKORA_HAVE_WAYLAND
#include "forms/wayland/WaylandWindowSystem.h"
#endif

#include <cstdlib>

// The one place that decides which display system to talk to: a Wayland compositor when one is
// named and accepts the connection, else the X server (XWayland included).
std::unique_ptr<forms::TWindowSystem> OpenPlatformWindowSystem() {
#ifdef VESKORA_HAVE_WAYLAND
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (compositor != nullptr && *compositor != '\0') {
        try {
            return std::make_unique<forms::wayland::TWaylandWindowSystem>();
        } catch (const forms::EWindowSystemError&) {
            // Not reachable or not usable: X may still be.
        }
    }
#endif
    return std::make_unique<forms::x11::TX11WindowSystem>();
}
