#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Driver.h"
#include "xharness/Wait.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>

namespace wayland_e2e {

namespace {

// Built with the sanitizers, as the program under test then is: their run time needs
// descriptors of its own to check a program (a pipe to learn whether memory can be read), so
// with none allowed it reports the program falsely. The plain build proves that row.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Blocked in a wait: poll or ppoll, as /proc tells (the compositor has not answered yet).
[[nodiscard]] bool Waiting(pid_t pid) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    syscall >> number;
    return number == 7 || number == 271; // poll, ppoll on x86-64
}

// Stops the compositor for as long as it lives, so that a client's round trips go unanswered.
class TStoppedCompositor {
  public:
    explicit TStoppedCompositor(pid_t pid) : pid_(pid) { kill(pid_, SIGSTOP); }
    TStoppedCompositor(const TStoppedCompositor&) = delete;
    TStoppedCompositor& operator=(const TStoppedCompositor&) = delete;
    ~TStoppedCompositor() { kill(pid_, SIGCONT); }

  private:
    pid_t pid_;
};

void ExpectOneLine(const std::string& error, const std::string& part) {
    kit::Expect(error.rfind("Veskora: ", 0) == 0 && error.find(part) != std::string::npos &&
                    error.find('\n') == error.size() - 1,
                "standard error: \"" + error + "\"");
}

} // namespace

void AddSignalChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    // No pointer: the seat has neither pointer nor keyboard.
    WaylandProgram run(sway, nullptr, context.Program, context.Width, context.Height);
    table.Run("on a seat without devices: first frame", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("SIGTERM closes it with status 0, nothing on standard error", [&] {
        run.Process().Signal(SIGTERM);
        run.ExpectExit(0);
        const std::string error = run.Process().StandardError();
        kit::Expect(error.empty(), "standard error: " + error);
    });
    table.Run("SIGTERM and SIGINT while the compositor has not answered start-up: status 0", [&] {
        for (const int signal : {SIGTERM, SIGINT}) {
            xharness::ProcessLaunch launch;
            launch.Path = context.Program;
            std::optional<xharness::Process> program;
            {
                const TStoppedCompositor stopped(sway.Pid());
                program.emplace(launch);
                kit::Expect(
                    xharness::WaitUntil([&] { return Waiting(program->Pid()); }, kit::StateBound),
                    "it never waited for the compositor");
                program->Signal(signal);
            }
            const auto status = program->WaitExit(kit::ExitBound);
            kit::Expect(status && status->IsSuccess(),
                        "signal " + std::to_string(signal) + ": " +
                            (status ? status->Describe() : "still running") +
                            ", standard error: " + program->StandardError());
        }
    });
}

void AddLostChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    table.Run("a wait the kernel refuses: status 1 and one line, no spinning", [&] {
        if (Sanitized) {
            throw kit::NotChecked("the sanitizers cannot check a program that may open nothing");
        }
        WaylandProgram refused(sway, &pointer, context.Program, context.Width, context.Height);
        (void)refused.ExpectFirstFrame();
        // No descriptor allowed: its next poll() fails with EINVAL, which a pointer move wakes.
        const rlimit none{0, 0};
        kit::Expect(prlimit(refused.Process().Pid(), RLIMIT_NOFILE, &none, nullptr) == 0,
                    "cannot lower its descriptor limit");
        refused.MoveTo(context.Width / 2, context.Height / 2, context.Width, context.Height);
        refused.ExpectExit(1);
        ExpectOneLine(refused.Process().StandardError(), "cannot wait for the Wayland compositor");
    });
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height);
    table.Run("first frame", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("compositor killed: status 1 and one line on standard error", [&] {
        kill(sway.Pid(), SIGKILL);
        run.ExpectExit(1);
        const std::string error = run.Process().StandardError();
        ExpectOneLine(error, "Wayland compositor");
        std::printf("    compositor gone: %s", error.c_str());
    });
}

} // namespace wayland_e2e
