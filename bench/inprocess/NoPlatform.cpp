#include "forms/Exception.h"
#include "forms/WindowSystem.h"

// The benchmarks hand their application a screen of their own and never open a display.
std::unique_ptr<forms::TWindowSystem> forms::OpenPlatformWindowSystem() {
    throw EWindowSystemError("no display in the in-process benchmarks");
}
