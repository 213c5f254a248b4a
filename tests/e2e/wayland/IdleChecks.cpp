#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/FindExecutable.h"
#include "xharness/Process.h"
#include "xharness/Wait.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace wayland_e2e {

namespace {

// Short, so that an idle time not held off ends well inside the check.
constexpr int IdleSeconds = 3;
constexpr auto Watched = std::chrono::seconds(2 * IdleSeconds);

// swayidle prints a line each time sway tells it the seat has been idle for IdleSeconds;
// returned once its debug log says sway has the timeout, so that the time runs from before the
// program starts.
std::unique_ptr<xharness::Process> StartIdleWatch() {
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("swayidle");
    launch.Args = {"-d", "timeout", std::to_string(IdleSeconds), "echo idle"};
    auto watch = std::make_unique<xharness::Process>(launch);
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        return watch->StandardError().find("Register with timeout") !=
                               std::string::npos;
                    },
                    kit::StateBound, std::chrono::milliseconds(20)),
                "swayidle did not register its timeout: " + watch->StandardError());
    return watch;
}

bool WentIdle(const xharness::Process& watch) {
    return watch.StandardOutput().find("idle") != std::string::npos;
}

} // namespace

void AddIdleChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    // No devices: nothing on the seat counts as the user's activity meanwhile.
    const auto watch = StartIdleWatch();
    WaylandProgram run(sway, nullptr, context.Program, context.Width, context.Height);
    table.Run("first frame", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("the session does not go idle while the pattern shows", [&] {
        std::this_thread::sleep_for(Watched);
        kit::Expect(!WentIdle(*watch), "swayidle's " + std::to_string(IdleSeconds) +
                                           " s timeout fired while the pattern showed");
        (void)run.ExpectScreen();
    });
    table.Run("once it has ended the session goes idle", [&] {
        run.Process().Signal(SIGTERM);
        run.ExpectExit(0);
        kit::Expect(xharness::WaitUntil([&] { return WentIdle(*watch); }, kit::StateBound,
                                        std::chrono::milliseconds(100)),
                    "swayidle's timeout did not fire within " +
                        std::to_string(kit::StateBound.count() / 1000) + " s of the end");
    });
}

} // namespace wayland_e2e
