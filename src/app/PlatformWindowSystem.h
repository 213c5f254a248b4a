#pragma once

#include "forms/WindowSystem.h"

#include <memory>

// The window system of the platform the program runs on, chosen at run time: what the
// program hands its application object. Throws EWindowSystemError when no display can be
// reached.
[[nodiscard]] std::unique_ptr<forms::TWindowSystem> OpenPlatformWindowSystem();
