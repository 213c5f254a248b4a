#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace forms::x11 {

// The launcher's startup sequence, when it started us with one (DESKTOP_STARTUP_ID): the
// window names it before it is mapped, so that the window manager can tie the two together,
// and once it is on screen the sequence is ended, so that the launcher's busy cursor goes.
class TStartupNotification {
  public:
    // Takes the ID out of the environment, so that nothing started from here inherits it.
    TStartupNotification(xcb_connection_t* connection, xcb_window_t root);
    TStartupNotification(const TStartupNotification&) = delete;
    TStartupNotification& operator=(const TStartupNotification&) = delete;
    ~TStartupNotification();

    // The X time of the click or key that launched us, where the ID carries one.
    [[nodiscard]] std::optional<std::uint32_t> LaunchTime() const { return launchTime_; }
    // Before window is first mapped: _NET_STARTUP_ID, and the launch time as the user time.
    void Name(xcb_window_t window);
    // Something of ours is on screen (or never will be): ends the sequence, once.
    void Complete();

  private:
    enum TAtom : std::uint8_t { StartupId, Utf8String, UserTime, InfoBegin, Info, AtomCount };
    [[nodiscard]] xcb_atom_t Atom(TAtom atom);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::string id_; // empty once ended, or when we were started without one
    std::optional<std::uint32_t> launchTime_;
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies_{};
    std::array<xcb_atom_t, AtomCount> atoms_{};
    std::array<bool, AtomCount> pending_{}; // asked, the reply not read yet
};

} // namespace forms::x11
