/*
 * Talks to the guest over one line socket: each command but the power-off goes out with an id of
 * its own, and each incoming line is filed under the id that starts it. Waiting happens in
 * WaitWord, which searches the filed lines first and reads the socket only when none fits, so
 * answers to other ids that arrive meanwhile are kept for whoever asks next. Apart from the
 * guest's own notices under "-", lines stay filed after they are read, so a run's pid and exit can
 * be asked for again.
 */
#include "GuestCommandLine.h"

#include <stdexcept>

namespace console_e2e {

namespace {

// The guest answers in well under a second; a loaded emulated machine may take long.
constexpr auto AnswerBound = std::chrono::milliseconds(60000);

std::string Join(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words) {
        // The words go out joined by single blanks without any quoting, so white space inside one
        // would make it look like two, and a newline would end the request early.
        if (word.find_first_of(" \t\n") != std::string::npos) {
            throw std::invalid_argument("white space in a guest argument: " + word);
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

} // namespace

std::string GuestExit::Text() const {
    std::string text;
    for (const auto& line : Lines) {
        text += line + "\n";
    }
    return text;
}

// The empty word matches whatever notice comes first under "-"; anything but "ready" is taken as
// the guest's reason for failing.
void GuestCommandLine::WaitReady(std::chrono::milliseconds timeout) {
    const auto line = WaitWord("-", "", timeout);
    if (!line) {
        throw std::runtime_error("the guest did not come up within " +
                                 std::to_string(timeout.count() / 1000) + " s");
    }
    if (*line != "ready") {
        throw std::runtime_error("the guest did not come up: " + *line);
    }
}

std::string GuestCommandLine::NextId() {
    return std::to_string(++next_);
}

// Files one line under its first word: "3 exit 0" is kept as "exit 0" under id "3", and a line
// without a blank as an empty string under itself.
bool GuestCommandLine::Pump(std::chrono::milliseconds timeout) {
    const auto line = socket_.ReadLine(timeout);
    if (!line) {
        return false;
    }
    const auto space = line->find(' ');
    const std::string id = line->substr(0, space);
    lines_[id].push_back(space == std::string::npos ? std::string() : line->substr(space + 1));
    return true;
}

std::optional<std::string> GuestCommandLine::WaitWord(const std::string& id,
                                                      const std::string& word,
                                                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The blank belongs to the prefix, so "exit" finds "exit 0" but neither a longer word that
    // begins the same way nor a bare "exit" without a value.
    const std::string prefix = word.empty() ? std::string() : word + " ";
    for (;;) {
        auto& lines = lines_[id];
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            if (it->compare(0, prefix.size(), prefix) == 0) {
                // Copied out before the erase below, which invalidates the iterator; the return
                // then leaves the loop at once.
                std::string rest = it->substr(prefix.size());
                if (id == "-") {
                    lines.erase(it); // the guest's own notices are taken once
                }
                return rest;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Tested only after the search, so a line already filed is found even when the timeout is
        // zero.
        if (left.count() <= 0) {
            return std::nullopt;
        }
        Pump(left);
    }
}

std::string GuestCommandLine::Start(const std::string& user,
                                    const std::vector<std::string>& command) {
    std::string id = NextId();
    // Join on the lone user name is there for its check for white space, as a blank in it would
    // shift the words of the command.
    socket_.WriteLine("run " + id + " " + Join({user}) + " " + Join(command));
    if (!WaitWord(id, "pid", AnswerBound)) {
        throw std::runtime_error("the guest did not start " + Join(command));
    }
    return id;
}

int GuestCommandLine::Pid(const std::string& id) {
    const auto pid = WaitWord(id, "pid", AnswerBound);
    if (!pid) {
        throw std::runtime_error("no program started as " + id);
    }
    return std::stoi(*pid);
}

// Goes through the lines in order of arrival and stops at the exit line: "pid 40", "err a", "err",
// "exit 3" give status 3 and the lines "a" and "". Without an exit line the result is nothing,
// whatever output is there.
std::optional<GuestExit> GuestCommandLine::Collect(const std::string& id) {
    GuestExit exit;
    for (const auto& line : lines_[id]) {
        if (line.compare(0, 5, "exit ") == 0) {
            exit.Status = std::stoi(line.substr(5));
            return exit;
        }
        if (line.compare(0, 4, "err ") == 0 || line.compare(0, 4, "out ") == 0) {
            exit.Lines.push_back(line.substr(4));
        } else if (line == "err" || line == "out") {
            // A bare word stands for an empty line of output; it is kept so that Text gives back
            // the blank lines too.
            exit.Lines.emplace_back();
        }
    }
    return std::nullopt;
}

std::optional<GuestExit> GuestCommandLine::WaitExit(const std::string& id,
                                                    std::chrono::milliseconds timeout) {
    if (!WaitWord(id, "exit", timeout)) {
        return std::nullopt;
    }
    return Collect(id);
}

void GuestCommandLine::Signal(const std::string& id, const std::string& signal) {
    // The kill is a command of its own: its status comes under this new id and does not mix with
    // the exit line of the run it signals.
    const std::string kill = NextId();
    socket_.WriteLine("kill " + kill + " " + Join({id, signal}));
    const auto status = WaitWord(kill, "exit", AnswerBound);
    if (!status || *status != "0") {
        throw std::runtime_error("the guest could not send SIG" + signal + " to run " + id);
    }
}

GuestExit GuestCommandLine::Shell(const std::string& command, std::chrono::milliseconds timeout) {
    const std::string id = NextId();
    // The command is sent as it is, blanks included, but it has to be a single line because a
    // newline ends the request.
    socket_.WriteLine("sh " + id + " " + command);
    auto exit = WaitExit(id, timeout);
    if (!exit) {
        throw std::runtime_error("the guest's shell did not finish: " + command);
    }
    return *exit;
}

void GuestCommandLine::Ping() {
    const std::string id = NextId();
    socket_.WriteLine("ping " + id);
    if (!WaitWord(id, "exit", AnswerBound)) {
        throw std::runtime_error("the guest does not answer");
    }
}

void GuestCommandLine::PowerOff() {
    // Sent without an id and without waiting; Guest's destructor waits for QEMU to exit instead.
    socket_.WriteLine("poweroff");
}

} // namespace console_e2e
