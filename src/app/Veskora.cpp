#include "PlatformWindowSystem.h"
#include "RunVeskora.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

// No command line is read: the arguments are ignored.
#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    return RunVeskora(OpenPlatformWindowSystem);
}
#elif defined(__EMSCRIPTEN__)
// In a browser main comes back only after the waits it slept through, with no one left to
// take its status: the exit, with it, is what ends the page.
int main() {
    emscripten_force_exit(RunVeskora(OpenPlatformWindowSystem));
}
#else
int main() {
    return RunVeskora(OpenPlatformWindowSystem);
}
#endif
