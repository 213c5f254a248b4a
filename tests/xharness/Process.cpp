/*
 * Starts a child by fork and execve with its output sent to files, then tracks it by pid until it
 * is reaped. Everything the child needs is prepared before the fork. Reap alone collects the exit
 * status and stores it in status_, which the waiting, signalling and stopping methods consult.
 */
#include "xharness/Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xharness {

namespace {

// The pointers lead into the strings themselves, so the vector must outlive the result unchanged.
// The closing null is how execve finds the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A file that cannot be opened reads as empty; while the child runs, this returns what it has
// written so far.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only async-signal-safe calls from here to exec: we may have been forked from threads.
[[noreturn]] void ExecChild(const char* path, char* const* argv, char* const* envp, int inheritFd,
                            int outFd, int errFd, bool termPending) {
    setpgid(0, 0); // a terminal's ^C meant for the test must not reach the child first
    // Should we be killed without a chance to clean up (a test timeout), the child goes too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nullFd = open("/dev/null", O_RDONLY);
    dup2(nullFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (inheritFd >= 0) {
        dup2(inheritFd, 3);
    }
    // Closes the test's other descriptors, including the originals just duplicated, so the child
    // holds none of them open.
    close_range(inheritFd >= 0 ? 4U : 3U, ~0U, 0);
    sigset_t mask;
    sigemptyset(&mask);
    if (termPending) {
        sigaddset(&mask, SIGTERM); // blocked and pending stay so across exec
    }
    // The mask survives execve, so it is set outright rather than inherited from the forking
    // thread. It must precede raise, or SIGTERM would be delivered before the exec.
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (termPending) {
        raise(SIGTERM);
    }
    execve(path, argv, envp);
    // Reached only when execve fails, which the parent sees as exit code 127. _exit skips the exit
    // handlers and stream buffers copied from the parent.
    _exit(127);
}

} // namespace

Process::Process(const ProcessLaunch& launch) : path_(launch.Path) {
    std::vector<std::string> args{launch.Path};
    args.insert(args.end(), launch.Args.begin(), launch.Args.end());
    std::vector<std::string> env = launch.Env.Entries();
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    const int outFd = open((output_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open((output_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0) {
        throw std::runtime_error("cannot create output files for " + launch.Path);
    }
    pid_ = fork();
    if (pid_ == 0) {
        ExecChild(launch.Path.c_str(), argv.data(), envp.data(), launch.InheritFd, outFd, errFd,
                  launch.TermPending);
    }
    close(outFd);
    close(errFd);
    if (pid_ < 0) {
        throw std::runtime_error("fork failed for " + launch.Path);
    }
}

Process::~Process() {
    Stop();
}

// A child can be waited for only once, so the first result is kept. Without wait, false also
// covers a waitpid error, not just a running child.
bool Process::Reap(bool wait) {
    if (status_) {
        return true;
    }
    int raw = 0;
    const pid_t got = waitpid(pid_, &raw, wait ? 0 : WNOHANG);
    if (got != pid_) {
        return false;
    }
    ExitStatus status;
    status.Exited = WIFEXITED(raw);
    status.Code = status.Exited ? WEXITSTATUS(raw) : 0;
    status.Signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    status_ = status;
    return true;
}

bool Process::Running() {
    return !Reap(false);
}

// Checks before looking at the clock, so a zero timeout still notices a child that has already
// ended.
std::optional<ExitStatus> Process::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status_;
}

void Process::Signal(int signal) const {
    // Once reaped, the pid may belong to another process.
    if (!status_) {
        kill(pid_, signal);
    }
}

void Process::Stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0 || Reap(false)) {
        return;
    }
    Signal(SIGTERM);
    if (!WaitExit(grace)) {
        Signal(SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait collects the child and leaves no zombie.
        Reap(true);
    }
}

std::string Process::StandardOutput() const {
    return ReadFile(output_ / "stdout");
}
std::string Process::StandardError() const {
    return ReadFile(output_ / "stderr");
}

} // namespace xharness
