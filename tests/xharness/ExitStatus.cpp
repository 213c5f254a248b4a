#include "xharness/Process.h"

#include <cstring>

namespace xharness {

std::string ExitStatus::Describe() const {
    if (Exited) {
        return "status " + std::to_string(Code);
    }
#ifdef _WIN32
    return "signal " + std::to_string(Signal); // never on Windows, whose processes only exit
#else
    return std::string("signal ") + strsignal(Signal);
#endif
}

} // namespace xharness
