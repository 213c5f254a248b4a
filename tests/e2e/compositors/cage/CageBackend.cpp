/*
 * Runs one program as the sole client of a headless cage and observes it from outside. A small
 * shell inside cage leaves the client's pid, standard error and status as files in a scratch
 * directory; the client object polls these to learn whether it runs and how it ended, while pixels
 * come from grim over cage's socket. The backend's constructor first tries control clients and, if
 * cage cannot show them faithfully, stores a reason that is handed to each driver and turns screen
 * reads into NotChecked. A driver is then waited for through its protocol log, read back and ended
 * by SIGTERM.
 */
#include "CageBackend.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Run.h"
#include "xharness/FindExecutable.h"
#include "xharness/ImageFile.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace cage_e2e {

namespace {

constexpr const char* NoInput = "cage offers no virtual keyboard or pointer";
// The client behind cage: its pid and, once it ends, its status, in the directory given.
constexpr const char* Reporter =
    R"(dir=$1; shift; "$@" 2>"$dir/err" & echo $! >"$dir/pid"; wait $!; echo $? >"$dir/status")";
// How long a control client's buffer may take to show before cage is judged unable to.
constexpr auto ShowBound = std::chrono::milliseconds(3000);
// A shell reports a client ended by a signal as 128 and the signal's number.
constexpr int SignalStatus = 128;

// Opening at the end makes tellg the file's size. A file that is absent gives size 0, and the seek
// and read on the failed stream do nothing, so it reads as empty text. The polling callers rely on
// this: empty means "not written yet", also while the shell has created the file but not filled
// it.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string text(file ? static_cast<std::size_t>(file.tellg()) : 0U, '\0');
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

std::string RuntimeDir() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    kit::Expect(dir != nullptr, "XDG_RUNTIME_DIR is not set: run through run-on-cage.sh");
    return dir;
}

// Whether the screen shows pattern 0 over every pixel within bound; the last difference in
// last.
bool ShowsPatternZero(const CageClient& cage, std::chrono::milliseconds bound, std::string& last) {
    // Each try takes a new picture, and the expected one is built from that picture's own size and
    // format, so a turned output needs no special case.
    return xharness::WaitUntil(
        [&] {
            const auto image = cage.Screen();
            const oracle::ExpectedScreen blue(0, image.Width(), image.Height(),
                                              kit::CodingOf(image.Format));
            const auto mismatch = kit::Mismatch(blue, image);
            last = mismatch ? *mismatch : "pattern 0 exact";
            return !mismatch;
        },
        bound, std::chrono::milliseconds(100));
}

// The control client in cage: whether what it commits is shown.
bool ControlShown(const CageSettings& settings, const std::string& control,
                  const std::string& mode) {
    CageClient cage(settings, control, {mode});
    // Waiting for the client's word first keeps cage's start-up time out of ShowBound, which then
    // measures only how long a committed buffer takes to appear.
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        // Checked in each poll so that a client that died is reported with its own
                        // message instead of as a timeout.
                        kit::Expect(cage.Running(),
                                    "the control client ended: " +
                                        compositor_e2e::BesideTheLog(cage.StandardError()));
                        return cage.StandardOutput().find("committed") != std::string::npos;
                    },
                    kit::StateBound, std::chrono::milliseconds(50)),
                "the control client committed nothing");
    std::string last;
    const bool shown = ShowsPatternZero(cage, ShowBound, last);
    std::printf("  control client, %s%s: %s\n", mode.c_str(), settings.Portrait ? ", portrait" : "",
                last.c_str());
    return shown;
}

} // namespace

CageClient::CageClient(const CageSettings& settings, const std::string& client,
                       std::vector<std::string> args) {
    // Its own runtime directory: the first name is free once the last cage's is gone.
    const std::filesystem::path runtime = RuntimeDir();
    // This takes the sockets' lock files too. A leftover socket would also satisfy the wait below
    // before the new cage had made its own. It means that two CageClients must not be alive at
    // once in one runtime directory: the second would remove the first one's socket.
    for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
        if (entry.path().filename().string().starts_with("wayland-")) {
            std::filesystem::remove(entry.path());
        }
    }
    socket_ = "wayland-0";
    kit::ProgramCommand command;
    command.Runner = {settings.Cage};
    if (settings.Portrait) {
        command.Runner.emplace_back("-r");
    }
    // After "--" cage stops reading options. The shell takes "sh" as $0 and the scratch directory
    // as $1; Reporter shifts that away, which leaves "$@" as the client and its arguments.
    command.Runner.insert(command.Runner.end(),
                          {"--", "/bin/sh", "-c", Reporter, "sh", scratch_.Path().string()});
    command.Program = client;
    command.Args = std::move(args);
    // The client inherits this environment through cage and the shell. The value "client" keeps
    // libwayland from logging cage's server side as well.
    command.Env.Set("WLR_BACKENDS", "headless")
        .Set("WLR_RENDERER", "pixman")
        .Set("WLR_LIBINPUT_NO_DEVICES", "1")
        .Set("WAYLAND_DEBUG", "client");
    cage_ = kit::StartProgram(command);
    std::string pid;
    // Both are needed before the object is usable: the pid for signals, the socket for grim.
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        kit::Expect(cage_->Running(), "cage ended: " + cage_->StandardError());
                        pid = FileText(scratch_ / "pid");
                        return !pid.empty() && std::filesystem::exists(runtime / socket_);
                    },
                    kit::StateBound, std::chrono::milliseconds(20)),
                "cage started no client or made no socket");
    pid_ = std::stoi(pid);
}

// The signal is sent only while no status is written, since the pid of a client that has ended may
// belong to another process. The scratch directory is declared before cage_, so it is removed
// after the process object has gone.
CageClient::~CageClient() {
    // cage ends with its client.
    if (!Status()) {
        (void)kill(pid_, SIGTERM);
    }
    (void)cage_->WaitExit(kit::ExitBound);
}

// Nothing until the shell has written the file. A text of "0" gives Exited with Code 0; "143" is
// not below 128, so it gives Signal 143 - 128 = 15, SIGTERM.
std::optional<xharness::ExitStatus> CageClient::Status() const {
    const auto text = FileText(scratch_ / "status");
    if (text.empty()) {
        return std::nullopt;
    }
    const int code = std::stoi(text);
    xharness::ExitStatus status;
    status.Exited = code < SignalStatus;
    (status.Exited ? status.Code : status.Signal) = status.Exited ? code : code - SignalStatus;
    return status;
}

// Either end counts, as cage can go down without the shell having written a status.
bool CageClient::Running() {
    return !Status() && cage_->Running();
}

std::optional<xharness::ExitStatus> CageClient::WaitForEnd(std::chrono::milliseconds bound) {
    (void)xharness::WaitUntil([&] { return !Running(); }, bound, std::chrono::milliseconds(10));
    // Empty when the bound ran out, but also when cage ended and left no status.
    return Status();
}

std::string CageClient::StandardError() const {
    return FileText(scratch_ / "err");
}

void CageClient::Signal(int signal) const {
    (void)kill(pid_, signal);
}

// Starts a grim for each picture and takes the PPM from its standard output, so no image file is
// left to clean up.
xharness::Image CageClient::Screen() const {
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("grim");
    launch.Args = {"-t", "ppm", "-"};
    launch.Env.Set("WAYLAND_DISPLAY", socket_);
    xharness::Process grim(launch);
    const auto status = grim.WaitExit(kit::StateBound);
    kit::Expect(status && status->IsSuccess(), "grim read nothing back: " + grim.StandardError());
    return xharness::FromPpm(grim.StandardOutput());
}

// The settings are kept by reference, so whoever passes them, here the backend, must outlive the
// driver.
CageDriver::CageDriver(const CageSettings& settings, const std::string& program,
                       std::string whyNoPixels)
    : settings_(settings), client_(settings, program, {}), whyNoPixels_(std::move(whyNoPixels)) {}

void CageDriver::AwaitReady() {
    if (ready_) {
        return;
    }
    std::string failure = "no log yet";
    kit::Expect(
        xharness::WaitUntil(
            [&] {
                kit::Expect(client_.Running(),
                            "it ended as it started; standard error: " +
                                compositor_e2e::BesideTheLog(client_.StandardError()));
                // The check runs over the whole log so far at each try, and failure keeps the
                // reason of the latest one for the message. Once it has passed, ready_ spares
                // later calls the awk runs.
                return settings_.Protocol.Verdict(client_.StandardError(), failure).has_value();
            },
            kit::StateBound, std::chrono::milliseconds(100)),
        "never configured to the output and answered with a frame: " + failure);
    ready_ = true;
}

void CageDriver::Press(kit::Button /*button*/) {
    throw kit::NotChecked(NoInput);
}

void CageDriver::DoubleClick(kit::Button /*button*/) {
    throw kit::NotChecked(NoInput);
}

void CageDriver::Tap(const std::vector<kit::Key>& /*chord*/) {
    throw kit::NotChecked(NoInput);
}

void CageDriver::Hold(const kit::Key& /*key*/, std::chrono::milliseconds /*held*/) {
    throw kit::NotChecked(NoInput);
}

xharness::Image CageDriver::Screen() {
    if (!whyNoPixels_.empty()) {
        throw kit::NotChecked(whyNoPixels_);
    }
    return client_.Screen();
}

void CageDriver::EndSession() {
    // What a session manager sends its clients at log-out.
    client_.Signal(SIGTERM);
}

// Three outcomes: "once" is shown and pixels are compared; only "every-frame" is shown and
// whyNoPixels_ is set; neither is shown and the constructor fails. The member settings_ is used
// throughout because the parameter has been moved from.
CageBackend::CageBackend(CageSettings settings, std::string program, const std::string& control)
    : settings_(std::move(settings)), program_(std::move(program)) {
    if (ControlShown(settings_, control, "once")) {
        return;
    }
    // The fallback is for landscape only: a turned output is composited, so there a client that
    // commits once has to show.
    kit::Expect(!settings_.Portrait,
                "on a portrait output cage does not show a client that commits once");
    kit::Expect(ControlShown(settings_, control, "every-frame"),
                "cage shows not even a client that draws every frame: nothing to compare with");
    whyNoPixels_ = "cage reads back black for any client that commits a full-size buffer once "
                   "(its direct scan-out path, refused while grim captures; the portrait run "
                   "composites and shows it): the protocol log is checked instead";
}

std::string CageBackend::Name() const {
    return settings_.Portrait ? "cage, portrait" : "cage";
}

// The argument is ignored: this backend knows a single program.
std::unique_ptr<kit::Driver> CageBackend::Start(kit::Program /*program*/) {
    return StartCage();
}

std::unique_ptr<CageDriver> CageBackend::StartCage() const {
    return std::make_unique<CageDriver>(settings_, program_, whyNoPixels_);
}

xharness::Image CageBackend::EmptyScreen() {
    if (!whyNoPixels_.empty()) {
        throw kit::NotChecked(whyNoPixels_);
    }
    // cage with a client that shows nothing: one colour, once cage has drawn its output.
    const CageClient cage(settings_, xharness::FindExecutable("sleep"), {"60"});
    xharness::Image image;
    const bool empty = xharness::WaitUntil(
        [&] {
            // Assigned to the outer variable so that the picture returned is the very one that
            // passed the test. The colour itself is not prescribed, only that all pixels equal the
            // first.
            image = cage.Screen();
            return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                               [&](std::uint32_t pixel) { return pixel == image.Pixels.front(); });
        },
        kit::StateBound, std::chrono::milliseconds(50));
    kit::Expect(empty, "cage without a client to show never showed one colour only");
    return image;
}

// Ending the session needs only a signal, so it is the one act possible here; what falls to the
// default would need a keyboard or pointer.
std::string CageBackend::CannotDo(kit::Act act) const {
    switch (act) {
    case kit::Act::EndSession:
        return "";
    case kit::Act::Minimize:
    case kit::Act::WindowManagerClose:
        return "cage, a kiosk, has no shell to minimize to or close from";
    default:
        return NoInput;
    }
}

} // namespace cage_e2e
