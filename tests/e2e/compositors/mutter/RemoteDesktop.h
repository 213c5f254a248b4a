#pragma once

#include <cstdint>
#include <gio/gio.h>
#include <string>

namespace mutter_e2e {

// Keys into mutter through its RemoteDesktop D-Bus interface, on the session bus: one
// session for as long as the object lives (mutter ends a session when its client goes).
// Every call throws std::runtime_error with mutter's answer when it fails.
class RemoteDesktop {
  public:
    RemoteDesktop();
    RemoteDesktop(const RemoteDesktop&) = delete;
    RemoteDesktop& operator=(const RemoteDesktop&) = delete;
    ~RemoteDesktop();

    // An evdev key code pressed or released.
    void Key(std::uint32_t code, bool pressed);

  private:
    void Call(const std::string& path, const char* interface, const char* method, void* arguments,
              std::string* objectPath = nullptr);

    GDBusConnection* bus_ = nullptr;
    std::string session_;
};

} // namespace mutter_e2e
