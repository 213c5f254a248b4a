/*
 * Talks to a node process over two named pipes, one JSON line each way. Ask writes a command,
 * ReadLine collects bytes in pending_ until a whole line is there, and Answer splits that line
 * into named text fields. Answers are matched to commands by order alone, so one Ask must finish
 * before the next begins. The pipes must exist before node starts, since it gets their paths as
 * arguments.
 */
#include "BrowserLink.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace web_e2e {

namespace {

// A string literal's contents from at (just past its opening quote); at ends past its close.
std::string Unquote(const std::string& line, std::size_t& at) {
    std::string text;
    while (at < line.size() && line[at] != '"') {
        char c = line[at++];
        if (c == '\\' && at < line.size()) {
            c = line[at++];
            switch (c) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'u':
                // Steps over the four hex digits, so the whole escape becomes one '?'.
                at += 4; // only ASCII is read back here
                c = '?';
                break;
            default:
                // Other escapes stand for the character itself, which is how an escaped quote or
                // backslash comes out.
                break;
            }
        }
        text += c;
    }
    // Past the closing quote. If the line ended without one, at is now beyond its end, and the
    // searches that follow find nothing.
    ++at;
    return text;
}

} // namespace

Answer::Answer(const std::string& line) : line_(line) {
    // Reads one flat object from left to right: {"ok":true,"n":12} gives ok "true" and n "12". A
    // repeated name keeps its last value.
    std::size_t at = line.find('{');
    while (at != std::string::npos && at < line.size()) {
        const std::size_t key = line.find('"', at);
        if (key == std::string::npos) {
            break;
        }
        at = key + 1;
        const std::string name = Unquote(line, at);
        at = line.find(':', at);
        if (at == std::string::npos) {
            break;
        }
        ++at;
        // The value must follow its colon directly. A blank would become part of the text, and "
        // true" does not pass Flag.
        if (line[at] == '"') {
            ++at;
            fields_[name] = Unquote(line, at);
        } else {
            const std::size_t end = line.find_first_of(",}", at);
            fields_[name] = line.substr(at, end - at);
            at = end;
        }
        // A bare value already ends on this comma or brace; after a string it is still ahead. A
        // brace ends the object, a comma leads to the next name.
        at = line.find_first_of(",}", at);
        if (at == std::string::npos || line[at] == '}') {
            break;
        }
    }
}

std::string Answer::Text(const std::string& field) const {
    const auto it = fields_.find(field);
    // A missing field reads like a null one, so Flag is false for it; Has tells the two apart.
    return it == fields_.end() ? "null" : it->second;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Only these two are escaped: a"b becomes "a\"b". Text must hold no newline, which would
        // end the command line early.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

BrowserLink::BrowserLink(const std::string& node, const std::string& script) {
    const auto commands = dir_ / "commands";
    const auto answers = dir_ / "answers";
    if (mkfifo(commands.c_str(), 0600) != 0 || mkfifo(answers.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the driver's pipes");
    }
    // Both ends held here: neither open waits for the other side, and a driver that goes
    // shows as an answer that never comes (under a bound), not as a hang.
    commands_ = open(commands.c_str(), O_RDWR | O_CLOEXEC);
    // Non-blocking, so a read with nothing to fetch returns to ReadLine's loop and its deadline.
    // Close-on-exec keeps both descriptors out of node, which opens the pipes by path.
    answers_ = open(answers.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (commands_ < 0 || answers_ < 0) {
        throw std::runtime_error("cannot open the driver's pipes");
    }
    node_ = std::make_unique<xharness::Process>(
        xharness::ProcessLaunch{node, {script, commands.string(), answers.string()}});
}

BrowserLink::~BrowserLink() {
    try {
        // Asks node to quit by itself first; an exception must not leave a destructor, so a
        // failure just moves on to Stop.
        static_cast<void>(Ask(R"({"op":"quit"})", std::chrono::milliseconds(20000)));
    } catch (const std::exception&) {
        // stopped by its pid below
    }
    node_->Stop();
    close(commands_);
    close(answers_);
}

std::string BrowserLink::ReadLine(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Looks in pending_ before reading: one read may bring part of a line or more than one,
        // and what follows the newline stays for the next call.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // This side holds the answer pipe's write end too, so node's end brings no end-of-file; it
        // has to be asked for.
        if (left.count() <= 0 || !node_->Running()) {
            throw std::runtime_error("the browser driver gave no answer; its standard error: " +
                                     node_->StandardError());
        }
        pollfd wanted{answers_, POLLIN, 0};
        // Waits at most 200 ms at a time, so that node's end is noticed soon even under a bound of
        // a minute.
        if (poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 200))) > 0) {
            char buffer[4096];
            const ssize_t n = read(answers_, buffer, sizeof buffer);
            if (n > 0) {
                pending_.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
}

Answer BrowserLink::Ask(const std::string& command, std::chrono::milliseconds bound) {
    const std::string line = command + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = write(commands_, line.data() + sent, line.size() - sent);
        if (n < 0 && errno != EINTR) {
            throw std::runtime_error("cannot write to the browser driver");
        }
        // A write may take only part of the line, so the loop goes on from sent. An interrupted
        // write adds nothing and is tried again.
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    Answer answer(ReadLine(bound));
    // An answer without an "ok" field counts as a failure too, because Flag is false for it.
    if (!answer.Flag("ok")) {
        throw std::runtime_error("the browser driver failed: " + answer.Text("error") + " (for " +
                                 command + ")");
    }
    return answer;
}

} // namespace web_e2e
