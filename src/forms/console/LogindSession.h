#pragma once

#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <systemd/sd-bus.h>

namespace forms::console {

// The login session the program was started from, taken from logind over D-Bus: control of
// the session, each device taken through it, its pause and resume on a console switch, all
// given back at the end. What the session's own user may do without asking polkit.
class TLogindSession {
  public:
    // Takes control of the caller's session; throws std::runtime_error saying what is
    // missing (no session, no seat, not in the foreground, logind's refusal and its reason).
    TLogindSession();
    TLogindSession(const TLogindSession&) = delete;
    TLogindSession& operator=(const TLogindSession&) = delete;
    ~TLogindSession();

    [[nodiscard]] int Fd() const;
    [[nodiscard]] const std::string& Seat() const { return seat_; }
    [[nodiscard]] bool Active() const { return active_; }

    // A device's descriptor, or a negative errno.
    int OpenDevice(const std::string& path);
    void CloseDevice(int fd);

    struct TChanges {
        bool Paused = false;
        bool Resumed = false;
    };
    // Handles every message that is there; the display's pause and resume since the last call.
    [[nodiscard]] TChanges Dispatch();
    // The paused devices may go now.
    void AcknowledgePause();
    void SwitchTo(int vt);

  private:
    static int OnPause(sd_bus_message* message, void* data, sd_bus_error* error);
    static int OnResume(sd_bus_message* message, void* data, sd_bus_error* error);
    void Release(dev_t device);

    sd_bus* bus_ = nullptr;
    std::string id_;
    std::string path_; // the session's object
    std::string seat_;
    std::map<int, dev_t> devices_; // descriptor -> device number
    std::set<dev_t> unacknowledged_;
    bool active_ = false;
    TChanges changes_;
};

} // namespace forms::console
