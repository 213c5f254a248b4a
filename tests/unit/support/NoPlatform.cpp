#include "forms/Exception.h"
#include "forms/WindowSystem.h"

// Unit tests run without a display: each test hands its application a system of its own.
std::unique_ptr<forms::TWindowSystem> forms::OpenPlatformWindowSystem() {
    throw EWindowSystemError("no display in unit tests");
}
