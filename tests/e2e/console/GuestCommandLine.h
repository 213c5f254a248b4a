#pragma once

#include "LineSocket.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace console_e2e {

// How a command in the guest ended: its shell status (128 + N after signal N) and the lines
// it wrote (standard error of a program, all output of a shell command).
struct GuestExit {
    int Status = -1;
    std::vector<std::string> Lines;
    [[nodiscard]] std::string Text() const; // the lines, each with its newline
};

// The guest's command line on its second serial port (see guest/init): programs started on
// the text console, signals, shell commands, each answered under its own id.
class GuestCommandLine {
  public:
    explicit GuestCommandLine(LineSocket socket) : socket_(std::move(socket)) {}

    // Until the guest says it is up; throws with its reason when it says it failed.
    void WaitReady(std::chrono::milliseconds timeout);

    // Starts program with args on tty1 as user ("root" or "veskora"); returns its id once
    // the guest has started it. No argument may hold white space.
    std::string Start(const std::string& user, const std::vector<std::string>& command);
    [[nodiscard]] int Pid(const std::string& id);
    // Its end within timeout, or nothing while it runs.
    std::optional<GuestExit> WaitExit(const std::string& id, std::chrono::milliseconds timeout);
    void Signal(const std::string& id, const std::string& signal);

    // Runs a shell command in the guest and waits for it.
    GuestExit Shell(const std::string& command,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));
    // Returns once the guest has answered: what was sent to it before has arrived.
    void Ping();
    void PowerOff();

  private:
    std::string NextId();
    // Reads what arrives within timeout into the lines of each id; false when nothing came.
    bool Pump(std::chrono::milliseconds timeout);
    // The first line of id that starts with word, waiting up to timeout.
    std::optional<std::string> WaitWord(const std::string& id, const std::string& word,
                                        std::chrono::milliseconds timeout);
    std::optional<GuestExit> Collect(const std::string& id);

    LineSocket socket_;
    int next_ = 0;
    std::map<std::string, std::vector<std::string>> lines_;
};

} // namespace console_e2e
