/*
 * Makes one poll() call and sorts its outcome into a count, an interruption reported as 0, or an
 * exception.
 */
#include "forms/posix/WaitForInput.h"

#include "forms/Exception.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace forms::posix {

int WaitForInput(std::span<pollfd> fds, int timeoutMs, std::string_view waitingFor) {
    const int ready = poll(fds.data(), fds.size(), timeoutMs);
    if (ready >= 0) {
        return ready;
    }
    const int error = errno;
    if (error == EINTR) {
        // Callers may read revents even after a 0, so no result of an earlier wait may remain.
        for (pollfd& fd : fds) {
            fd.revents = 0;
        }
        return 0;
    }
    throw EWindowSystemError("cannot wait for " + std::string(waitingFor) + ": " +
                             std::strerror(error));
}

} // namespace forms::posix
