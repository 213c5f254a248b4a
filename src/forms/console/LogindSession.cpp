/*
 * Takes control of the caller's login session from logind and trades device paths for descriptors.
 * Construction finds the session, connects to the system bus, takes control and then subscribes to
 * the pause and resume signals. The signal handlers run while Dispatch processes the bus; they
 * record the display's state in active_ and changes_, and Dispatch returns the changes and clears
 * them. A display pause that wants an answer waits in unacknowledged_ until AcknowledgePause.
 * devices_ maps each descriptor handed out to its device number, which is what logind is told when
 * the device is given back.
 */
#include "forms/console/LogindSession.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/vt.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>
#include <unistd.h>

namespace forms::console {

namespace {

constexpr const char* Logind = "org.freedesktop.login1";
constexpr const char* SessionInterface = "org.freedesktop.login1.Session";
// Linux's major number for DRM devices, by which the signal handlers tell the display from input
// devices.
constexpr unsigned DrmMajor = 226;

// What sd-login hands over is ours to free.
[[nodiscard]] std::string Owned(char* text) {
    std::string owned = text != nullptr ? text : "";
    std::free(text); // NOLINT(*-no-malloc)
    return owned;
}

// Holds the error of one call and frees it on every way out. Text prefers the message that came
// over the bus; without one it turns sd-bus's negative code into errno text, so -EACCES reads as
// EACCES.
struct TBusError {
    TBusError() = default;
    TBusError(const TBusError&) = delete;
    TBusError& operator=(const TBusError&) = delete;
    ~TBusError() { sd_bus_error_free(&Error); }
    [[nodiscard]] std::string Text(int code) const {
        return Error.message != nullptr ? Error.message : std::strerror(-code);
    }
    sd_bus_error Error{nullptr, nullptr, 0}; // SD_BUS_ERROR_NULL, which is C only
};

// Drops the reply on every return path, including when none came. Descriptors inside the message
// go with it.
struct TReply {
    TReply() = default;
    TReply(const TReply&) = delete;
    TReply& operator=(const TReply&) = delete;
    ~TReply() { sd_bus_message_unref(Message); }
    sd_bus_message* Message = nullptr;
};

// Escapes what a D-Bus path element may not hold: session "2" becomes
// "/org/freedesktop/login1/session/_32". Joining the strings by hand would name an object that
// does not exist.
[[nodiscard]] std::string ObjectPath(const char* prefix, const std::string& id) {
    char* path = nullptr;
    if (sd_bus_path_encode(prefix, id.c_str(), &path) < 0) {
        throw std::runtime_error("cannot name logind's object for " + id);
    }
    return Owned(path);
}

// The session this process belongs to, checked for what taking its seat needs.
[[nodiscard]] std::string CallerSession(std::string& seat) {
    char* session = nullptr;
    // Process 0 means the calling one.
    if (sd_pid_get_session(0, &session) < 0) {
        throw std::runtime_error(
            "it was not started from a login session (a service or a scheduled job has none)");
    }
    std::string id = Owned(session);
    char* seatName = nullptr;
    if (sd_session_get_seat(id.c_str(), &seatName) < 0) {
        throw std::runtime_error("login session " + id +
                                 " has no seat: it is not on this machine's console (a login "
                                 "over the network?)");
    }
    seat = Owned(seatName);
    // Zero means in the background and a negative value is an error; both are refused. The seat is
    // filled in before this, as the message names it.
    if (sd_session_is_active(id.c_str()) <= 0) {
        throw std::runtime_error("login session " + id + " is not the one in the foreground of " +
                                 seat);
    }
    return id;
}

// A call whose answer changes nothing: the bus keeps its order, so a later call sees its effect.
void Tell(sd_bus* bus, const std::string& session, const char* method, dev_t device) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, Logind, session.c_str(), SessionInterface,
                                       method) < 0) {
        return;
    }
    if (sd_bus_message_append(call, "uu", major(device), minor(device)) >= 0 &&
        sd_bus_message_set_expect_reply(call, 0) >= 0) {
        (void)sd_bus_send(bus, call, nullptr);
    }
    sd_bus_message_unref(call);
}

// A seat switch the seat itself refused (only polkit may allow it to an ordinary user): the
// kernel switches the consoles for the process whose terminal is one of them.
int SwitchedByTerminal(sd_bus_message* reply, void* data, sd_bus_error* /*error*/) {
    // This runs for a successful answer too, which needs nothing more.
    if (sd_bus_message_is_method_error(reply, nullptr) == 0) {
        return 0;
    }
    // /dev/tty is this process's controlling terminal. Without one the open fails and the request
    // is dropped.
    const int terminal = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY); // NOLINT(*-vararg)
    if (terminal >= 0) {
        // NOLINTNEXTLINE(*-vararg)
        (void)ioctl(terminal, VT_ACTIVATE, static_cast<int>(reinterpret_cast<std::intptr_t>(data)));
        close(terminal);
    }
    return 0;
}

} // namespace

// The session is checked before the bus is opened, so a refusal there leaves nothing to clean up.
TLogindSession::TLogindSession() {
    id_ = CallerSession(seat_);
    path_ = ObjectPath("/org/freedesktop/login1/session", id_);
    const int opened = sd_bus_open_system(&bus_);
    if (opened < 0) {
        throw std::runtime_error(std::string("cannot reach the system bus: ") +
                                 std::strerror(-opened));
    }
    TBusError error;
    // The argument 0 is logind's "force" flag turned off: a session that already has another
    // controller is not taken from it.
    const int taken = sd_bus_call_method(bus_, Logind, path_.c_str(), SessionInterface,
                                         "TakeControl", &error.Error, nullptr, "b", 0);
    if (taken < 0) {
        // The destructor does not run when the constructor throws, so the bus is closed here.
        sd_bus_flush_close_unref(bus_);
        throw std::runtime_error("logind did not give login session " + id_ + " to us (" +
                                 error.Text(taken) + ")");
    }
    // Both subscriptions last as long as the bus and hold this object's address, so it must stay
    // where it is; copying is deleted.
    sd_bus_match_signal(bus_, nullptr, Logind, path_.c_str(), SessionInterface, "PauseDevice",
                        &TLogindSession::OnPause, this);
    sd_bus_match_signal(bus_, nullptr, Logind, path_.c_str(), SessionInterface, "ResumeDevice",
                        &TLogindSession::OnResume, this);
    // CallerSession has found the session in the foreground, and the signals report only later
    // changes.
    active_ = true;
}

TLogindSession::~TLogindSession() {
    // Release leaves devices_ alone, which keeps this loop valid; CloseDevice would erase the
    // entry being visited. Devices go back before control of the session does.
    for (const auto& [fd, device] : devices_) {
        Release(device);
        close(fd);
    }
    // logind puts the console's text and keyboard back here.
    sd_bus_call_method(bus_, Logind, path_.c_str(), SessionInterface, "ReleaseControl", nullptr,
                       nullptr, "");
    sd_bus_flush_close_unref(bus_);
}

int TLogindSession::Fd() const {
    return sd_bus_get_fd(bus_);
}

// logind knows devices by number, so the path is only used to look up major and minor. Each
// failure after TakeDevice succeeds has to release the device again, or logind would go on
// counting it as taken.
int TLogindSession::OpenDevice(const std::string& path) {
    struct stat node {};
    if (stat(path.c_str(), &node) != 0) {
        return -errno;
    }
    TBusError error;
    TReply reply;
    const int taken = sd_bus_call_method(bus_, Logind, path_.c_str(), SessionInterface,
                                         "TakeDevice", &error.Error, &reply.Message, "uu",
                                         major(node.st_rdev), minor(node.st_rdev));
    if (taken < 0) {
        // The errno matching the D-Bus error is preferred; it is positive, so it is negated to
        // keep the promise of a negative result.
        return sd_bus_error_get_errno(&error.Error) != 0 ? -sd_bus_error_get_errno(&error.Error)
                                                         : taken;
    }
    int shared = -1;
    int inactive = 0;
    // The reply is the descriptor and whether the device is inactive at the moment; the second
    // value is not used.
    if (sd_bus_message_read(reply.Message, "hb", &shared, &inactive) < 0) {
        Release(node.st_rdev);
        return -EPROTO;
    }
    // The descriptor belongs to the reply: ours is a copy of it.
    const int fd = fcntl(shared, F_DUPFD_CLOEXEC, 0); // NOLINT(*-vararg)
    if (fd < 0) {
        // Saved first, as the bus call in Release may change errno.
        const int copyError = errno;
        Release(node.st_rdev);
        return -copyError;
    }
    devices_[fd] = node.st_rdev;
    return fd;
}

// A descriptor that did not come from OpenDevice is ignored and not closed.
void TLogindSession::CloseDevice(int fd) {
    const auto it = devices_.find(fd);
    if (it == devices_.end()) {
        return;
    }
    Release(it->second);
    // A device given back no longer owes logind an answer, so AcknowledgePause must not name it.
    unacknowledged_.erase(it->second);
    close(fd);
    devices_.erase(it);
}

void TLogindSession::Release(dev_t device) {
    Tell(bus_, path_, "ReleaseDevice", device);
}

TLogindSession::TChanges TLogindSession::Dispatch() {
    for (;;) {
        // Each call handles at most one message and returns a positive number while there is
        // progress, so the loop runs until 0.
        const int processed = sd_bus_process(bus_, nullptr);
        if (processed < 0) {
            throw std::runtime_error("lost logind: " + std::string(std::strerror(-processed)));
        }
        if (processed == 0) {
            break;
        }
    }
    // A pause and a resume handled in the same call are both reported; active_ then holds the
    // later state.
    const TChanges changes = changes_;
    changes_ = {};
    return changes;
}

// To be called once drawing to the display has stopped, because logind takes the device away after
// this answer. With nothing pending it does nothing.
void TLogindSession::AcknowledgePause() {
    for (const dev_t device : unacknowledged_) {
        Tell(bus_, path_, "PauseDeviceComplete", device);
    }
    unacknowledged_.clear();
}

void TLogindSession::SwitchTo(int vt) {
    const std::string seat = ObjectPath("/org/freedesktop/login1/seat", seat_);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(vt));
    // The call does not wait: SwitchedByTerminal gets the answer during a later Dispatch. The
    // terminal number travels inside the pointer value itself, so there is nothing to allocate or
    // free.
    sd_bus_call_method_async(bus_, nullptr, Logind, seat.c_str(), "org.freedesktop.login1.Seat",
                             "SwitchTo", &SwitchedByTerminal, data, "u",
                             static_cast<std::uint32_t>(vt));
}

// The display's pause is the session's: it is waited for before the devices go. Any other
// device paused with "pause" is let go at once, as libinput stops on its own once revoked.
int TLogindSession::OnPause(sd_bus_message* message, void* data, sd_bus_error* /*error*/) {
    auto& self = *static_cast<TLogindSession*>(data);
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    const char* type = nullptr;
    if (sd_bus_message_read(message, "uus", &high, &low, &type) < 0) {
        return 0;
    }
    const std::string kind = type;
    if (kind == "gone") {
        return 0; // udev says so too, and the display's loss is handled there
    }
    const dev_t device = makedev(high, low);
    if (high == DrmMajor) {
        self.active_ = false;
        self.changes_.Paused = true;
        // Only the "pause" kind waits for an answer. With "force" the device is already gone, so
        // the change is recorded but nothing is owed.
        if (kind == "pause") {
            self.unacknowledged_.insert(device);
        }
    } else if (kind == "pause") {
        Tell(self.bus_, self.path_, "PauseDeviceComplete", device);
    }
    return 0;
}

// The display comes back on the descriptor it had; the input devices are taken anew.
int TLogindSession::OnResume(sd_bus_message* message, void* data, sd_bus_error* /*error*/) {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (sd_bus_message_read(message, "uu", &high, &low) < 0) {
        return 0;
    }
    // A resumed input device changes nothing here. The descriptor the signal also carries is left
    // unread and goes with the message.
    if (high == DrmMajor) {
        auto& self = *static_cast<TLogindSession*>(data);
        self.active_ = true;
        self.changes_.Resumed = true;
    }
    return 0;
}

} // namespace forms::console
