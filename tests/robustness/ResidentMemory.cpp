/*
 * Scans the kernel's status text line by line for one label; a process already gone has no such
 * file and gives -1.
 */
#include "ResidentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace robustness {

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            std::istringstream fields(line.substr(6));
            long kib = -1;
            fields >> kib;
            return kib;
        }
    }
    return -1;
}

} // namespace robustness
