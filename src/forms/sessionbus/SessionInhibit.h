#pragma once

#include "forms/posix/ModuleLoader.h"
#include "forms/sessionbus/IdleInhibitModule.h"

namespace forms::sessionbus {

// The session's own screen saver held off (org.freedesktop.ScreenSaver.Inhibit), for desktops
// that blank or lock on their own timer whatever the display server's saver does. Where no
// session bus is named (DBUS_SESSION_BUS_ADDRESS) or nothing there answers, it does nothing.
class TSessionInhibit {
  public:
    TSessionInhibit() = default;
    TSessionInhibit(const TSessionInhibit&) = delete;
    TSessionInhibit& operator=(const TSessionInhibit&) = delete;
    ~TSessionInhibit() { Hold(false); }

    void Hold(bool on);

  private:
    [[nodiscard]] const TIdleInhibitApi* Api();

    posix::TModuleLoader module_{IdleInhibitModuleName};
    const TIdleInhibitApi* api_ = nullptr;
    bool tried_ = false;
    void* inhibition_ = nullptr;
};

} // namespace forms::sessionbus
