/*
 * Sole ownership of a POSIX file descriptor, handed on by moves and closed by the destructor; -1
 * marks an owner that holds none.
 */
#pragma once

#include <unistd.h>
#include <utility>

namespace forms::wayland {

// A file descriptor closed with its owner.
class TUniqueFd {
  public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd_(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        // The old descriptor passes to other, so it is closed when other goes, not here.
        std::swap(fd_, other.fd_);
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Valid() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace forms::wayland
