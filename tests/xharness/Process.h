#pragma once

#include "xharness/Environment.h"
#include "xharness/TempDir.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xharness {

// How a process ended: its exit status, or the signal that ended it.
struct ExitStatus {
    bool Exited = false;
    int Code = 0;   // when Exited
    int Signal = 0; // when not Exited
    [[nodiscard]] bool IsSuccess() const { return Exited && Code == 0; }
    [[nodiscard]] std::string Describe() const;
};

// How to start a process: what to run, with which arguments and environment.
struct ProcessLaunch {
    std::string Path; // run as is, no search in PATH
    std::vector<std::string> Args;
    Environment Env = Environment::Inherited();
    // Handed to the child as its descriptor 3 (e.g. for an X server's -displayfd).
    int InheritFd = -1;
    // The child starts with a SIGTERM blocked and pending, as one that comes before it has
    // looked at anything: it reaches whatever it watches signals with first.
    bool TermPending = false;
};

// A child process we started. Its standard output and error go to files we can read; the
// destructor ends it by pid (SIGTERM, then SIGKILL) if it still runs.
class Process {
  public:
    explicit Process(const ProcessLaunch& launch);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    [[nodiscard]] pid_t Pid() const { return pid_; }
    [[nodiscard]] const std::string& Path() const { return path_; }

    // True while it has not been reaped.
    [[nodiscard]] bool Running();
    // Waits up to timeout for it to end; nothing when it still runs.
    std::optional<ExitStatus> WaitExit(std::chrono::milliseconds timeout);
    [[nodiscard]] std::optional<ExitStatus> Status() const { return status_; }
    void Signal(int signal) const;
    // SIGTERM, up to grace for it to go, then SIGKILL.
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

    [[nodiscard]] std::string StandardOutput() const;
    [[nodiscard]] std::string StandardError() const;

  private:
    bool Reap(bool wait);

    std::string path_;
    TempDir output_;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

} // namespace xharness
