/*
 * Looks a program up in the PATH directories from left to right and returns the first executable
 * match.
 */
#include "xharness/FindExecutable.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace xharness {

std::string FindExecutable(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty element means the current directory: "/opt/bin::/bin" tries /opt/bin, then ".",
        // then /bin.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    throw std::runtime_error(name + " is not installed (not found in PATH)");
}

} // namespace xharness
