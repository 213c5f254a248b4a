/*
 * Swaps descriptor 2 for the write end of a pipe; Finish puts the original back and drains the
 * pipe into one line. A negative saved_ means nothing is being captured, so Finish returns an
 * empty string after a failed setup or on a second call, and the destructor can call it
 * unconditionally.
 */
#include "forms/x11/StderrCapture.h"

#include <array>
#include <cctype>
#include <fcntl.h>
#include <unistd.h>

namespace forms::x11 {

namespace {

// Runs of whitespace shrink to one space and none stays at either end: "\n a\t\nb\n" gives "a b".
[[nodiscard]] std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space) {
            line.push_back(c);
        } else if (!line.empty() && line.back() != ' ') {
            line.push_back(' ');
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

} // namespace

TStderrCapture::TStderrCapture() {
    std::array<int, 2> fds{-1, -1};
    // Non-blocking, so that an unexpectedly long text cannot hang the writer on a full pipe.
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
        close(fds[0]);
        close(fds[1]);
        if (saved_ >= 0) {
            close(saved_);
        }
        saved_ = -1;
        return;
    }
    // Leaves descriptor 2 as this object's only write end, so restoring it lets the read loop meet
    // end of file.
    close(fds[1]);
    read_ = fds[0];
}

TStderrCapture::~TStderrCapture() {
    (void)Finish();
}

std::string TStderrCapture::Finish() {
    if (saved_ < 0) {
        return {};
    }
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    std::array<char, 512> buffer{};
    for (ssize_t n = 0; (n = read(read_, buffer.data(), buffer.size())) > 0;) {
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(read_);
    read_ = -1;
    return OneLine(text);
}

} // namespace forms::x11
