#pragma once

#include "forms/Application.h"

// The program from start to end on the application object, with its window system from
// openWindowSystem: the exit status (0 after a normal close, 1 when it failed).
[[nodiscard]] int RunVeskora(forms::TApplication::TWindowSystemFactory openWindowSystem);
