#pragma once

// The error-box module's entry for X: the box as an X window of its own, on the program's
// connection.

#include "forms/Types.h"

#include <cstdint>
#include <xcb/xcb.h>

namespace forms::errorbox {

struct TErrorBoxRequest {
    xcb_connection_t* Connection;
    const xcb_screen_t* Screen;
    const xcb_visualtype_t* Visual;
    xcb_window_t Owner;
    // The owner's monitor: the box is centred on it.
    std::int32_t MonitorLeft;
    std::int32_t MonitorTop;
    std::int32_t MonitorWidth;
    std::int32_t MonitorHeight;
    const char* Caption; // UTF-8
    const char* Text;    // UTF-8
};

enum class TErrorBoxAnswer : std::uint32_t { Continue, Dismiss };

struct TErrorBoxWindowApi {
    static constexpr const char* EntryName = "veskora_error_box_x11_api";
    static constexpr std::uint32_t CurrentVersion = 1;

    std::uint32_t Version;

    // The box, created and mapped; nullptr when it cannot be made.
    void* (*OpenWindow)(const TErrorBoxRequest* request);
    xcb_window_t (*Window)(const void* box);
    // An event for the box's window; virtualKey is the key's virtual key, 0 for other events.
    TErrorBoxAnswer (*Handle)(void* box, const xcb_generic_event_t* event, Word virtualKey);
    void (*CloseWindow)(void* box);
};

} // namespace forms::errorbox
