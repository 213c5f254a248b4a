#pragma once

#include <csignal>

namespace forms::posix {

// SIGTERM, SIGHUP and SIGINT blocked for the rest of the process: called before the window
// systems are tried one after another, so that a signal while one fails waits for the next
// one's watch instead of ending the process between them or being dropped with the first.
void BlockCloseSignals();

// SIGTERM, SIGHUP and SIGINT turned into a readable descriptor, so the event loop sees them as
// input instead of being interrupted. Blocks them for the life of the object.
class TSignalWatch {
  public:
    TSignalWatch();
    TSignalWatch(const TSignalWatch&) = delete;
    TSignalWatch& operator=(const TSignalWatch&) = delete;
    ~TSignalWatch();

    [[nodiscard]] int Fd() const { return fd_; }
    // Reads every pending signal; true when at least one arrived.
    [[nodiscard]] bool Take() const;

  private:
    [[nodiscard]] bool BlockedBefore() const;

    sigset_t previous_{};
    int fd_ = -1;
};

} // namespace forms::posix
