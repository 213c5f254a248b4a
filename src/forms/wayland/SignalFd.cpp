/*
 * Blocks the three closing signals and reads them from a signalfd instead. Construct it before
 * starting other threads: the mask is per thread and inherited.
 */
#include "forms/wayland/SignalFd.h"

#include "forms/Exception.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace forms::wayland {

namespace {

sigset_t CloseSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

TSignalFd::TSignalFd() {
    const sigset_t set = CloseSignals();
    // Blocked before the descriptor exists, so a signal in between stays pending instead of ending
    // the process.
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
    fd_ = TUniqueFd(signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC));
    if (!fd_.Valid()) {
        // The destructor does not run after a throw, so the mask is restored here, with errno
        // saved first.
        const int error = errno;
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        throw EWindowSystemError(std::string("cannot watch for signals: ") + std::strerror(error));
    }
}

TSignalFd::~TSignalFd() {
    // A signal still pending would otherwise end the process the moment it is unblocked.
    static_cast<void>(Take());
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool TSignalFd::Take() {
    bool any = false;
    signalfd_siginfo info{};
    // Drains the queue until the non-blocking read fails, so several signals give one true.
    while (read(fd_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        any = true;
    }
    return any;
}

} // namespace forms::wayland
