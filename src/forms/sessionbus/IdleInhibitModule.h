#pragma once

// The interface of the session-bus module, a shared object loaded only where a session bus is
// named, so that a start without one pays nothing for the D-Bus library.

#include <cstdint>

namespace forms::sessionbus {

struct TIdleInhibitApi {
    static constexpr const char* EntryName = "veskora_idle_inhibit_api";
    static constexpr std::uint32_t CurrentVersion = 1;

    std::uint32_t Version;

    // Asks the session's screen saver (org.freedesktop.ScreenSaver) not to start, nor lock the
    // session, until Release; nullptr when there is no such service or no session bus.
    void* (*Inhibit)(const char* application, const char* reason);
    void (*Release)(void* inhibition);
};

inline constexpr const char* IdleInhibitModuleName = "libveskora_sessionbus.so";

} // namespace forms::sessionbus
