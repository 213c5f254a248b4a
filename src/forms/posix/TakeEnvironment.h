#pragma once

#include <cstdlib>
#include <string>

namespace forms::posix {

// A variable meant for this process alone (a launcher's startup ID or activation token): its
// value, empty when unset, and it is gone from the environment, so that nothing started from
// here inherits it. Called at start, before anything could run beside it.
inline std::string TakeEnvironment(const char* name) {
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe)
    std::string taken = value != nullptr ? value : "";
    unsetenv(name); // NOLINT(concurrency-mt-unsafe)
    return taken;
}

} // namespace forms::posix
