#include "forms/posix/SignalWatch.h"

#include "forms/Exception.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace forms::posix {

namespace {

[[nodiscard]] sigset_t CloseSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void BlockCloseSignals() {
    const sigset_t set = CloseSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TSignalWatch::TSignalWatch() {
    const sigset_t set = CloseSignals();
    // Blocked first, because an unblocked signal would still take its normal action instead of
    // waiting to be read.
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        // Saved at once, as a later call may overwrite errno.
        const int error = errno;
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        throw EWindowSystemError(std::string("cannot watch signals: ") + std::strerror(error));
    }
}

TSignalWatch::~TSignalWatch() {
    // A late signal must not kill the process once the mask is restored; where the caller keeps
    // the signals blocked, it stays pending for whoever watches next.
    if (!BlockedBefore()) {
        (void)Take();
    }
    close(fd_);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool TSignalWatch::BlockedBefore() const {
    return sigismember(&previous_, SIGTERM) == 1 && sigismember(&previous_, SIGHUP) == 1 &&
           sigismember(&previous_, SIGINT) == 1;
}

bool TSignalWatch::Take() const {
    bool any = false;
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so read fails and ends the loop once nothing is pending.
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        any = true;
    }
    return any;
}

} // namespace forms::posix
