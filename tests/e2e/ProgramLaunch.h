#pragma once

#include "xharness/Environment.h"
#include "xharness/Process.h"

#include <string>

namespace e2e {

// How every check starts the program under test, in one place: by its path, or, when
// VESKORA_E2E_LAUNCHER is set, after that command (words split on spaces), e.g.
// VESKORA_E2E_LAUNCHER=/usr/bin/wine for a Windows build.
[[nodiscard]] xharness::ProcessLaunch ProgramLaunch(const std::string& program,
                                                    const xharness::Environment& env);

} // namespace e2e
