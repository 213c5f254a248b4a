#include "forms/console/Seat.h"

#include "forms/console/LogindSession.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

// The header declares C functions without saying so.
extern "C" {
#include <libseat.h>
}

namespace forms::console {

namespace {

// libseat explains itself only in its log: what it said while the seat was being opened.
struct TSeatLog {
    std::string FirstError; // its first, but for its logind back-end's (read where none runs)
    bool Builtin = false;   // the seat came from libseat's own seatd, which only root can run
};

// libseat's log handler gets no user data, so the log is one static object that every opening
// clears first.
TSeatLog& SeatLog() {
    static TSeatLog log; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    return log;
}

__attribute__((format(printf, 2, 0))) void KeepSeatLog(libseat_log_level level, const char* format,
                                                       va_list args) {
    std::array<char, 256> line{};
    (void)std::vsnprintf(line.data(), line.size(), format, args); // libseat ends the list
    // "[file:line] message": the message alone.
    std::string_view text(line.data());
    bool fromLogind = false;
    if (const auto end = text.find("] "); text.starts_with('[') && end != std::string_view::npos) {
        fromLogind = text.substr(0, end).find("logind") != std::string_view::npos;
        text.remove_prefix(end + 2);
    }
    if (level == LIBSEAT_LOG_LEVEL_ERROR && !fromLogind && SeatLog().FirstError.empty()) {
        SeatLog().FirstError = text;
    }
    if (text == "Seat opened with backend 'builtin'") {
        SeatLog().Builtin = true;
    }
}

// A seat manager answers at once; the wait only covers a loaded machine.
constexpr auto EnableWait = std::chrono::seconds(3);

// Where logind keeps its seats: there is no logind without it.
[[nodiscard]] bool LogindRuns() {
    return access("/run/systemd/seats/", F_OK) == 0;
}

// Where seatd listens: libseat's SEATD_SOCK, else seatd's own default.
[[nodiscard]] std::string SeatdSocket() {
    const char* named = std::getenv("SEATD_SOCK");
    return named != nullptr && *named != '\0' ? named : "/run/seatd.sock";
}

// Why seatd, whose socket is there, did not let this user in.
[[nodiscard]] std::string SeatdRefusal(const std::string& socket) {
    if (access(socket.c_str(), W_OK) != 0) {
        return "this user may not open " + socket;
    }
    const std::string& why = SeatLog().FirstError;
    return why.empty() ? "it gave no reason" : why;
}

// With no logind, what libseat's logind back-end said is no reason: what is missing is seatd,
// or the way in to it.
[[nodiscard]] std::runtime_error Refused() {
    const std::string socket = SeatdSocket();
    if (access(socket.c_str(), F_OK) != 0) {
        return std::runtime_error("cannot take the seat: neither logind nor seatd runs here (no " +
                                  socket + ")");
    }
    return std::runtime_error(
        "cannot take the seat: logind does not run here and seatd did not let this user in (" +
        SeatdRefusal(socket) + ")");
}

} // namespace

TSeat::TSeat() {
    SeatLog() = {};
    libseat_set_log_handler(&KeepSeatLog);
    libseat_set_log_level(LIBSEAT_LOG_LEVEL_INFO);
    static const libseat_seat_listener Listener{&TSeat::OnEnable, &TSeat::OnDisable};
    seat_ = libseat_open_seat(&Listener, this);
    libseat_set_log_level(LIBSEAT_LOG_LEVEL_SILENT);
    if (seat_ != nullptr && SeatLog().Builtin && geteuid() != 0) {
        // Only root can run the seat itself: what the managers said is the reason.
        libseat_close_seat(seat_);
        seat_ = nullptr;
    }
    if (seat_ == nullptr) {
        TakeFromLogind();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + EnableWait;
    while (!active_ && std::chrono::steady_clock::now() < deadline) {
        if (libseat_dispatch(seat_, 100) < 0) {
            break;
        }
    }
    changes_ = {};
    if (!active_) {
        libseat_close_seat(seat_);
        throw std::runtime_error("the seat was not handed over: this console is not the one "
                                 "in the foreground");
    }
}

void TSeat::TakeFromLogind() {
    if (!LogindRuns()) {
        throw Refused();
    }
    try {
        logind_ = std::make_unique<TLogindSession>();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("cannot take the seat: ") + error.what());
    }
    active_ = true;
}

TSeat::~TSeat() {
    if (logind_) {
        return; // it gives its devices back itself
    }
    for (const auto& [fd, id] : devices_) {
        libseat_close_device(seat_, id);
        close(fd);
    }
    libseat_close_seat(seat_);
}

int TSeat::Fd() const {
    return logind_ ? logind_->Fd() : libseat_get_fd(seat_);
}

std::string TSeat::Name() const {
    if (logind_) {
        return logind_->Seat();
    }
    const char* name = libseat_seat_name(seat_);
    return name != nullptr ? name : "seat0";
}

int TSeat::OpenDevice(const std::string& path) {
    if (logind_) {
        return logind_->OpenDevice(path);
    }
    int fd = -1;
    const int id = libseat_open_device(seat_, path.c_str(), &fd);
    if (id < 0) {
        return errno != 0 ? -errno : -EACCES;
    }
    devices_[fd] = id;
    return fd;
}

void TSeat::CloseDevice(int fd) {
    if (logind_) {
        logind_->CloseDevice(fd);
        return;
    }
    const auto it = devices_.find(fd);
    if (it == devices_.end()) {
        return;
    }
    libseat_close_device(seat_, it->second);
    close(fd);
    devices_.erase(it);
}

TSeat::TChanges TSeat::Dispatch() {
    if (logind_) {
        const TLogindSession::TChanges changes = logind_->Dispatch();
        active_ = logind_->Active();
        return {changes.Paused, changes.Resumed};
    }
    if (libseat_dispatch(seat_, 0) < 0) {
        throw std::runtime_error("lost the seat");
    }
    const TChanges changes = changes_;
    changes_ = {};
    return changes;
}

void TSeat::AcknowledgeDisable() {
    if (logind_) {
        logind_->AcknowledgePause();
        return;
    }
    libseat_disable_seat(seat_);
}

void TSeat::SwitchSession(int session) {
    if (logind_) {
        logind_->SwitchTo(session);
        return;
    }
    libseat_switch_session(seat_, session);
}

void TSeat::OnEnable(libseat* /*seat*/, void* data) {
    auto& self = *static_cast<TSeat*>(data);
    self.active_ = true;
    self.changes_.Enabled = true;
}

// When a disable and an enable come in one dispatch, both flags are set, and Active() tells which
// came last.
void TSeat::OnDisable(libseat* /*seat*/, void* data) {
    auto& self = *static_cast<TSeat*>(data);
    self.active_ = false;
    self.changes_.Disabled = true;
}

} // namespace forms::console
