#include "PlatformWindowSystem.h"
#include "RunVeskora.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

// No command line is read: the arguments are ignored.
#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    return RunVeskora(OpenPlatformWindowSystem);
}
#else
int main() {
    return RunVeskora(OpenPlatformWindowSystem);
}
#endif
