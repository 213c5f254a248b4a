#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace console_e2e {

// One end of a connected unix stream socket that carries text lines: the machine protocol
// and the guest's command line. Closed when the object goes.
class LineSocket {
  public:
    explicit LineSocket(int fd) : fd_(fd) {}
    LineSocket(LineSocket&& other) noexcept;
    LineSocket& operator=(LineSocket&&) = delete;
    LineSocket(const LineSocket&) = delete;
    LineSocket& operator=(const LineSocket&) = delete;
    ~LineSocket();

    // The next line without its newline; nothing when none came within timeout. Throws when
    // the other end has gone.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    void WriteLine(const std::string& line) const;

  private:
    int fd_ = -1;
    std::string buffered_;
};

// A listening unix socket at path, for a peer that connects to us.
class UnixListener {
  public:
    explicit UnixListener(const std::filesystem::path& path);
    UnixListener(const UnixListener&) = delete;
    UnixListener& operator=(const UnixListener&) = delete;
    ~UnixListener();

    // The first peer within timeout; throws when none came.
    LineSocket Accept(std::chrono::milliseconds timeout);

  private:
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace console_e2e
