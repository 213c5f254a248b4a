#include "forms/WindowSystem.h"
#include "forms/x11/X11WindowSystem.h"

namespace forms {

// The one place that decides which display system to talk to: for now always the X server.
std::unique_ptr<TWindowSystem> OpenPlatformWindowSystem() {
    return std::make_unique<x11::TX11WindowSystem>();
}

} // namespace forms
