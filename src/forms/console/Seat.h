#pragma once

#include <map>
#include <memory>
#include <string>

struct libseat;

namespace forms::console {

class TLogindSession;

// The seat through libseat: logind or seatd for a user who owns it, its built-in backend for
// root; failing that, the login session taken from logind directly, which its own user may
// do without polkit (libseat asks logind to activate the session first, which without polkit
// only root may). Devices are opened through it, so that a console switch takes them away
// and gives them back; the seat also puts the console's text and keyboard aside while it is
// ours.
class TSeat {
  public:
    // Opens the seat and waits until it is ours; throws std::runtime_error when it cannot.
    TSeat();
    TSeat(const TSeat&) = delete;
    TSeat& operator=(const TSeat&) = delete;
    ~TSeat();

    [[nodiscard]] int Fd() const;
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] bool Active() const { return active_; }

    // A device's descriptor, or a negative errno.
    int OpenDevice(const std::string& path);
    void CloseDevice(int fd);

    // Handles what the seat has ready; the changes since the last call, as flags.
    struct TChanges {
        bool Disabled = false;
        bool Enabled = false;
    };
    [[nodiscard]] TChanges Dispatch();
    // Acknowledges a disable once the devices are no longer in use.
    void AcknowledgeDisable();
    void SwitchSession(int session);

  private:
    void TakeFromLogind();
    static void OnEnable(libseat* seat, void* data);
    static void OnDisable(libseat* seat, void* data);

    libseat* seat_ = nullptr;
    std::unique_ptr<TLogindSession> logind_; // when libseat could not
    std::map<int, int> devices_;             // descriptor -> libseat's device id
    bool active_ = false;
    TChanges changes_;
};

} // namespace forms::console
