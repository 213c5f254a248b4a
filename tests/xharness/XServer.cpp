/*
 * Starts an Xvfb or Xorg process and learns from it which display it took. The constructor makes a
 * pipe, builds the launch for the chosen kind, hands the write end to the child and reads the
 * number back from the other end until a newline arrives. Xorg's configuration and log live in
 * dir_, while Xvfb reports through its standard error; Log picks between the two, also for the
 * messages of a failed start. Two free functions format a display name and look for an unused
 * number.
 */
#include "xharness/XServer.h"

#include "xharness/FindExecutable.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace xharness {

namespace {

constexpr int StartTimeoutMs = 30000;

// Two dummy heads need room for both monitors side by side; 256 MB of video memory
// covers 3840 x 2160 and more.
std::string XorgConfig(const ServerOptions& options) {
    std::ostringstream conf;
    conf << "Section \"ServerFlags\"\n"
            "  Option \"AutoAddDevices\" \"false\"\n"
            "  Option \"AutoAddGPU\" \"false\"\n"
            "  Option \"DontVTSwitch\" \"true\"\n"
            "EndSection\n"
            "Section \"Device\"\n"
            "  Identifier \"dummy\"\n"
            "  Driver \"dummy\"\n"
            "  VideoRam 256000\n"
            "EndSection\n"
            "Section \"Monitor\"\n"
            "  Identifier \"monitor\"\n"
            "  HorizSync 5.0-1000.0\n"
            "  VertRefresh 5.0-200.0\n"
            "EndSection\n"
            "Section \"Screen\"\n"
            "  Identifier \"screen\"\n"
            "  Device \"dummy\"\n"
            "  Monitor \"monitor\"\n"
            "  DefaultDepth "
         << options.Depth
         << "\n"
            "  SubSection \"Display\"\n"
            "    Depth "
         << options.Depth << "\n    Virtual " << options.Width << " " << options.Height
         << "\n  EndSubSection\n"
            "EndSection\n";
    return conf.str();
}

} // namespace

XServer::XServer(const ServerOptions& options) : options_(options) {
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    ProcessLaunch launch = options.Kind == ServerOptions::TKind::Xvfb ? XvfbLaunch() : XorgLaunch();
    launch.InheritFd = fds[1];
    process_ = std::make_unique<Process>(launch);
    // Our copy of the write end must go, or read would not see end of file when the server dies,
    // and a failed start would last until the timeout.
    close(fds[1]);
    try {
        WaitForDisplayNumber(fds[0]);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the read end is closed here.
        // process_ is already complete, and its own destructor ends the server.
        close(fds[0]);
        throw;
    }
    close(fds[0]);
}

XServer::~XServer() {
    process_->Stop();
}

ProcessLaunch XServer::XvfbLaunch() const {
    ProcessLaunch launch;
    launch.Path = FindExecutable("Xvfb");
    // The default options give 1024x768x24.
    const std::string screen = std::to_string(options_.Width) + "x" +
                               std::to_string(options_.Height) + "x" +
                               std::to_string(options_.Depth);
    // The 3 is the descriptor under which the child receives InheritFd.
    launch.Args = {"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    if (!options_.AuthFile.empty()) {
        launch.Args.insert(launch.Args.end(), {"-auth", options_.AuthFile});
    }
    return launch;
}

ProcessLaunch XServer::XorgLaunch() const {
    if (geteuid() != 0) {
        throw std::runtime_error("Xorg with the dummy driver needs root");
    }
    const auto conf = dir_ / "xorg.conf";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the server starts.
    std::ofstream(conf) << XorgConfig(options_);
    ProcessLaunch launch;
    // The server itself rather than the wrapper script, so that the pid we hold is the server's.
    launch.Path = std::filesystem::exists("/usr/lib/xorg/Xorg") ? "/usr/lib/xorg/Xorg"
                                                                : FindExecutable("Xorg");
    launch.Args = {"-displayfd", "3", "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts"};
    launch.Args.insert(launch.Args.end(), {"-config", conf.string()});
    launch.Args.insert(launch.Args.end(), {"-logfile", (dir_ / "Xorg.log").string()});
    if (!options_.AuthFile.empty()) {
        launch.Args.insert(launch.Args.end(), {"-auth", options_.AuthFile});
    }
    return launch;
}

void XServer::WaitForDisplayNumber(int readFd) {
    std::string text;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    // The number may arrive in pieces: "1" and then "2\n" must give 12, not 1.
    while (text.find('\n') == std::string::npos) {
        // The time left is worked out anew in each round, so the limit holds for the whole wait
        // and not for each read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd pfd{readFd, POLLIN, 0};
        // The test of left comes first because poll takes a negative timeout as no limit at all.
        if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error("X server did not start in time:\n" + Log());
        }
        std::array<char, 64> buffer{};
        const ssize_t got = read(readFd, buffer.data(), buffer.size());
        // Zero is end of file: nobody holds the write end any more, so no number can come.
        if (got <= 0) {
            throw std::runtime_error("X server ended while starting:\n" + Log());
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    number_ = std::stoi(text);
}

std::string XServer::Log() const {
    if (options_.Kind == ServerOptions::TKind::XorgDummy) {
        std::ifstream in(dir_ / "Xorg.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return process_->StandardError();
}

std::string DisplayName(int number) {
    // Appended, not ":" + std::to_string(...): GCC 12 warns falsely (-Wrestrict, Release) on
    // that insert at the front.
    std::string name = ":";
    name += std::to_string(number);
    return name;
}

int UnusedDisplayNumber() {
    // The pid spreads the starting point over 90 to 139, so that tests running side by side tend
    // to look at different numbers. Pid 1234 starts at 124.
    for (int number = 90 + static_cast<int>(getpid() % 50); number < 1000; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X" + n + "-lock") &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + n)) {
            return number;
        }
    }
    throw std::runtime_error("no unused display number");
}

} // namespace xharness
