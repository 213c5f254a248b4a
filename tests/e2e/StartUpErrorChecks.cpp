/*
 * Checks how the program ends when a display cannot be opened, and when a SIGTERM comes during
 * start-up. The checks start from an environment with every display setting removed and add back
 * just the ones they are about, so a failure has one cause. The failing cases go through one
 * helper that wants status 1 and a single line on standard error. The checks share one temporary
 * directory, in which each uses file names of its own.
 */
#include "Checks.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Launch.h"
#include "xharness/Connection.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"
#include "xharness/XServer.h"

#include <fstream>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace e2e {

namespace {

// An Xauthority file with one wildcard MIT-MAGIC-COOKIE-1 entry, in its binary layout:
// family, address, display number, name, data, each counted by a big-endian 16-bit length.
void WriteCookieFile(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    // Writes the length high byte first, then the bytes. The 18 characters of the protocol name
    // come out as 0x00 0x12 and the text, the 16-byte cookie as 0x00 0x10 and its bytes.
    const auto field = [&](const std::string& bytes) {
        out.put(static_cast<char>(bytes.size() >> 8U));
        out.put(static_cast<char>(bytes.size() & 0xFFU));
        out << bytes;
    };
    // The family is itself the 16-bit number, 0xFFFF, so it goes out raw, without a length before
    // it.
    out.put(static_cast<char>(0xFF)); // FamilyWild
    out.put(static_cast<char>(0xFF));
    field("");
    field("");
    field("MIT-MAGIC-COOKIE-1");
    std::random_device random;
    std::string cookie(16, '\0');
    for (auto& byte : cookie) {
        byte = static_cast<char>(random() & 0xFFU);
    }
    field(cookie);
}

// Nothing of a display the program could fall back on: no DISPLAY and no Wayland socket.
xharness::Environment NoDisplayEnvironment(const xharness::TempDir& dir) {
    auto env = xharness::Environment::Inherited();
    env.Unset("DISPLAY").Unset("WAYLAND_DISPLAY").Unset("XAUTHORITY");
    // With WAYLAND_DISPLAY unset, libwayland still tries wayland-0 in the runtime directory, so
    // that has to point away from the session's own. Relative socket names such as "wl-dead" are
    // looked up here as well.
    env.Set("XDG_RUNTIME_DIR", dir.Path().string());
    return env;
}

// Runs the program to its end and returns its standard error, so that a caller can look for more
// in the line.
std::string ExpectOneLineAndStatus1(const std::string& program, const xharness::Environment& env) {
    xharness::Process process(kit::LaunchOf({{}, program, {}, env}));
    const auto status = process.WaitExit(kit::ExitBound);
    // Must come before the status is dereferenced below: no status means the wait ran out.
    kit::Expect(status.has_value(),
                "still running after " + std::to_string(kit::ExitBound.count() / 1000) + " s");
    std::string error = process.StandardError();
    kit::Expect(status->Exited && status->Code == 1,
                "ended with " + status->Describe() + ", standard error: " + error);
    // The first newline must also be the last character: in "Veskora: a\nb\n" it is at 10 while
    // the last index is 12, so two lines fail. For empty output both sides of that comparison are
    // npos, and it is the prefix test that fails.
    kit::Expect(error.rfind("Veskora: ", 0) == 0 && error.find('\n') == error.size() - 1,
                R"(standard error is not one line starting "Veskora: ": ")" + error + "\"");
    std::printf("    standard error: %s", error.c_str());
    return error;
}

// A socket file that nothing listens on any more, as a compositor that died leaves it.
void MakeDeadSocket(const std::filesystem::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    kit::Expect(fd >= 0, "no socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; the zeroed struct and the byte held back supply it. On Linux this
    // leaves 107 bytes for the path.
    path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
    // bind alone creates the file. As listen is never called, a connect to it is refused instead
    // of finding no file. A path that already exists makes bind fail, hence a new name in each
    // check.
    const bool bound =
        bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0; // NOLINT
    // Closing leaves the file in place, and doing it before the check keeps the descriptor from
    // leaking when the check fails.
    close(fd);
    kit::Expect(bound, "cannot bind " + path.string());
}

} // namespace

void AddStartUpErrorChecks(kit::CheckTable& table, const SuiteContext& context) {
    // The lambdas below use this directory by reference, so they must run before the function
    // returns.
    xharness::TempDir dir;
    table.Run("no display: one line on standard error, status 1",
              [&] { ExpectOneLineAndStatus1(context.Program, NoDisplayEnvironment(dir)); });
    table.Run("nothing listening on the display: one line, status 1", [&] {
        auto env = NoDisplayEnvironment(dir);
        env.Set("DISPLAY", xharness::DisplayName(xharness::UnusedDisplayNumber()));
        ExpectOneLineAndStatus1(context.Program, env);
    });
    table.Run("dead Wayland socket, no DISPLAY: one line naming both tries, status 1", [&] {
        MakeDeadSocket(dir / "wl-dead");
        auto env = NoDisplayEnvironment(dir);
        env.Set("WAYLAND_DISPLAY", "wl-dead");
        const std::string error = ExpectOneLineAndStatus1(context.Program, env);
        for (const char* part : {"Wayland compositor \"wl-dead\": Connection refused",
                                 "X: cannot open a display: DISPLAY is not set"}) {
            kit::Expect(error.find(part) != std::string::npos, std::string("no \"") + part + "\"");
        }
    });
    // The Wayland socket refuses but the X server works, so the program gets past the failed try
    // to an open display. It must then end as a normal close, and the failed try must leave
    // nothing on standard error.
    table.Run("a SIGTERM while the Wayland try fails closes it once X opens: status 0", [&] {
        MakeDeadSocket(dir / "wl-gone");
        xharness::ServerOptions options;
        options.Width = 640;
        options.Height = 480;
        xharness::XServer server(options);
        auto env = NoDisplayEnvironment(dir);
        env.Set("WAYLAND_DISPLAY", "wl-gone");
        env.Set("DISPLAY", server.Display());
        auto launch = kit::LaunchOf({{}, context.Program, {}, env});
        launch.TermPending = true;
        xharness::Process process(launch);
        const auto status = process.WaitExit(kit::ExitBound);
        kit::Expect(status && status->IsSuccess() && process.StandardError().empty(),
                    (status ? "ended with " + status->Describe() : std::string("still running")) +
                        ", standard error: " + process.StandardError());
    });
    table.Run("server refuses the connection: one line, status 1", [&] {
        // The file has to exist before the server starts with it as its list of accepted cookies.
        WriteCookieFile(dir / "cookies");
        xharness::ServerOptions options;
        options.Width = 640;
        options.Height = 480;
        options.AuthFile = (dir / "cookies").string();
        xharness::XServer server(options);
        auto env = NoDisplayEnvironment(dir);
        env.Set("DISPLAY", server.Display());
        // Names a missing file on purpose: with XAUTHORITY unset, X clients fall back to
        // .Xauthority in the home directory. This client has no cookie to offer.
        env.Set("XAUTHORITY", (dir / "no-such-file").string());
        ExpectOneLineAndStatus1(context.Program, env);
    });
}

} // namespace e2e
