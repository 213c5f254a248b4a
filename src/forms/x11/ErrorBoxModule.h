#pragma once

// The interface between the window system and the error-box module, a shared object loaded only
// when the first box is shown, so that the text library it needs costs a normal start nothing.

#include <cstdint>
#include <xcb/xcb.h>

namespace forms::x11 {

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

struct TErrorBoxApi {
    std::uint32_t Version;
    // The box, created and mapped; nullptr when it cannot be made.
    void* (*Open)(const TErrorBoxRequest* request);
    xcb_window_t (*Window)(const void* box);
    // An event for the box's window; keysym is the key's symbol in the layout in force.
    TErrorBoxAnswer (*Handle)(void* box, const xcb_generic_event_t* event, std::uint32_t keysym);
    void (*Close)(void* box);
};

inline constexpr std::uint32_t ErrorBoxApiVersion = 1;
inline constexpr const char* ErrorBoxModuleName = "libveskora_errorbox.so";
inline constexpr const char* ErrorBoxEntryName = "veskora_error_box_api";

using TErrorBoxEntry = const TErrorBoxApi* (*)();

} // namespace forms::x11
