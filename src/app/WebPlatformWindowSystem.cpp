#include "PlatformWindowSystem.h"
#include "forms/web/WebWindowSystem.h"

// In a browser there is one window system: the page.
std::unique_ptr<forms::TWindowSystem> OpenPlatformWindowSystem() {
    return std::make_unique<forms::web::TWebWindowSystem>();
}
