#include "Wine.h"

#include "xharness/FindExecutable.h"

#include <cstdlib>
#include <stdexcept>

namespace wine {

namespace {

// A run that dies without ending its server leaves it only this long after its last client.
constexpr const char* Persistence = "-p60";
// What wineserver's start says when a server already holds the prefix.
constexpr int AlreadyRunning = 2;

} // namespace

Wine::Wine(std::filesystem::path prefix, std::string display)
    : prefix_(std::move(prefix)), display_(std::move(display)) {
    if (!std::filesystem::exists(prefix_ / "system.reg")) {
        throw std::runtime_error("no Wine prefix at " + prefix_.string() +
                                 " (made by the wine_prefix test)");
    }
    // A server left holding the prefix (by a run that died, or started by a client with
    // Debian's default of no persistence) is not the run's: it serves another display, or
    // ends whenever no Windows program runs, and a program started then ends at once with
    // status 1. So it goes, and the run's own persistent server takes its place.
    int started = Server(Persistence);
    if (started == AlreadyRunning) {
        (void)Server("-k");
        started = Server(Persistence);
    }
    if (started != 0) {
        throw std::runtime_error("wineserver " + std::string(Persistence) + " for " +
                                 prefix_.string() + " ended with status " +
                                 std::to_string(started));
    }
}

Wine::~Wine() {
    try {
        (void)Server("-k");
    } catch (...) { // NOLINT(bugprone-empty-catch): nothing left to end
    }
}

xharness::Environment Wine::Env() const {
    auto env = xharness::Environment::Inherited();
    env.Set("WINEPREFIX", prefix_.string());
    // VESKORA_WINEDEBUG (for example err+all,warn+all) turns Wine's own log on for a diagnosis.
    const char* debug = std::getenv("VESKORA_WINEDEBUG");
    env.Set("WINEDEBUG", debug != nullptr ? debug : "-all");
    // No prompts for Mono and Gecko, which nothing here needs; and no menu entries or icons
    // for what the tests install, which Wine's menu builder would write into the real home.
    env.Set("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
    env.Unset("WAYLAND_DISPLAY");
    if (display_.empty()) {
        env.Unset("DISPLAY");
    } else {
        env.Set("DISPLAY", display_);
    }
    return env;
}

int Wine::Server(const std::string& option) const {
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("wineserver");
    launch.Args = {option};
    launch.Env = Env();
    xharness::Process server(launch);
    // The server detaches itself; this is the starter's or killer's end.
    if (!server.WaitExit(std::chrono::seconds(30))) {
        throw std::runtime_error("wineserver " + option + " did not return within 30 s");
    }
    return server.Status()->Exited ? server.Status()->Code : -1;
}

kit::ProgramCommand Wine::Command(const std::filesystem::path& exe,
                                  const std::vector<std::string>& args, TShow show) const {
    kit::ProgramCommand command;
    command.Runner = {xharness::FindExecutable("wine")};
    if (show == TShow::Minimized) {
        // start waits for the program and passes its exit code on.
        command.Runner.insert(command.Runner.end(), {"start", "/wait", "/min", "/unix"});
    }
    command.Program = exe.string();
    command.Args = args;
    command.Env = Env();
    return command;
}

std::unique_ptr<xharness::Process> Wine::Launch(const std::filesystem::path& exe,
                                                const std::vector<std::string>& args,
                                                TShow show) const {
    return kit::StartProgram(Command(exe, args, show));
}

xharness::ExitStatus Wine::Run(const std::filesystem::path& exe,
                               const std::vector<std::string>& args,
                               std::chrono::milliseconds timeout, std::string* output) const {
    auto process = Launch(exe, args);
    const auto status = process->WaitExit(timeout);
    if (output != nullptr) {
        *output = process->StandardOutput() + process->StandardError();
    }
    if (!status) {
        throw std::runtime_error(exe.filename().string() + " still running after " +
                                 std::to_string(timeout.count()) + " ms");
    }
    return *status;
}

xharness::ExitStatus Wine::RunTool(const std::string& tool, const std::vector<std::string>& args,
                                   std::chrono::milliseconds timeout) const {
    return Run(tool, args, timeout);
}

} // namespace wine
