#pragma once

#include "forms/wayland/UniqueFd.h"

#include <csignal>

namespace forms::wayland {

// SIGTERM, SIGHUP and SIGINT as a readable descriptor, so the loop closes the program in order.
// They are blocked while this object lives and restored afterwards.
class TSignalFd {
  public:
    TSignalFd();
    TSignalFd(const TSignalFd&) = delete;
    TSignalFd& operator=(const TSignalFd&) = delete;
    ~TSignalFd();

    [[nodiscard]] int Fd() const { return fd_.Get(); }
    // True when at least one of the signals arrived since the last call.
    [[nodiscard]] bool Take();

  private:
    sigset_t previous_{};
    TUniqueFd fd_;
};

} // namespace forms::wayland
