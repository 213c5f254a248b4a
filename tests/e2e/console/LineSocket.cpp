/*
 * Carries text lines over unix stream sockets with bounded waits for connecting and reading.
 * UnixListener binds a path and Accept passes the connected descriptor to a LineSocket, which owns
 * it from then on. A stream keeps no message bounds, so reading gathers bytes until a newline is
 * there and writing repeats until everything is sent. Each timeout is turned into one deadline
 * first, so retries do not lengthen the wait.
 */
#include "LineSocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace console_e2e {

namespace {

// Call it straight after the failing call, before anything else can change errno.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Waits up to timeout for fd to be readable; false on timeout.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{fd, POLLIN, 0};
        // A negative timeout would make poll wait for ever, so a deadline already past becomes 0:
        // one look without waiting.
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready > 0) {
            return true;
        }
        if (ready == 0) {
            return false;
        }
        // A signal only interrupts the wait; the loop goes on with the time that is left.
        if (errno != EINTR) {
            ThrowErrno("poll");
        }
    }
}

} // namespace

LineSocket::LineSocket(LineSocket&& other) noexcept
    : fd_(other.fd_), buffered_(std::move(other.buffered_)) {
    // Ownership has moved, and -1 keeps the other destructor from closing the same descriptor.
    other.fd_ = -1;
}

LineSocket::~LineSocket() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::optional<std::string> LineSocket::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer comes before the socket, as one read may bring several lines: after "a\nb\nc"
        // the next two calls return "a" and "b" from here, and "c" stays until its newline
        // arrives, even across a timeout.
        const auto end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            // Lines may end in "\r\n"; without this the words compared by callers would carry a
            // trailing "\r".
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return line;
        }
        if (!WaitReadable(fd_, deadline)) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got == 0) {
            throw std::runtime_error("the other end closed the socket");
        }
        if (got < 0 && errno != EINTR && errno != EAGAIN) {
            ThrowErrno("read");
        }
        if (got > 0) {
            buffered_.append(chunk, static_cast<std::size_t>(got));
        }
    }
}

void LineSocket::WriteLine(const std::string& line) const {
    const std::string data = line + "\n";
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an error, thrown below, where SIGPIPE would end
        // the whole process. send may also take only part of the data, hence the count in done.
        const ssize_t wrote = send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("send");
        }
        done += static_cast<std::size_t>(wrote);
    }
}

// The socket listens once the constructor returns, so Guest creates its listeners before it
// launches QEMU.
UnixListener::UnixListener(const std::filesystem::path& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        ThrowErrno("socket");
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // An equal size is refused too, since the copy below includes the terminating null: with the
    // 108 bytes of Linux, 107 characters fit.
    if (name.size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket path too long: " + name);
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 1) != 0) {
        ThrowErrno("listen on " + name);
    }
}

UnixListener::~UnixListener() {
    close(fd_);
    // Closing does not remove the socket's file, and the error_code form keeps a failed removal
    // from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

LineSocket UnixListener::Accept(std::chrono::milliseconds timeout) {
    if (!WaitReadable(fd_, std::chrono::steady_clock::now() + timeout)) {
        throw std::runtime_error("nothing connected to " + path_.string() + " within " +
                                 std::to_string(timeout.count()) + " ms");
    }
    const int peer = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
        ThrowErrno("accept");
    }
    return LineSocket(peer);
}

} // namespace console_e2e
