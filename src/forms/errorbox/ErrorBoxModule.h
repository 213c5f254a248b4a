#pragma once

// The interface of the error-box module, a shared object loaded only when the first box is
// shown, so that the text library it needs costs a normal start nothing. One entry hands out
// both ways of showing a box: as an X window of its own, or as a face that a system which
// hands the compositor a buffer (Wayland) draws into client memory.

#include "forms/Rect.h"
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

struct TErrorBoxApi {
    std::uint32_t Version;

    // On X. The box, created and mapped; nullptr when it cannot be made.
    void* (*OpenWindow)(const TErrorBoxRequest* request);
    xcb_window_t (*Window)(const void* box);
    // An event for the box's window; virtualKey is the key's virtual key, 0 for other events.
    TErrorBoxAnswer (*Handle)(void* box, const xcb_generic_event_t* event, Word virtualKey);
    void (*CloseWindow)(void* box);

    // In a buffer. The face of a box for text on a monitor of that logical size; nullptr when
    // it cannot be.
    void* (*OpenFace)(const char* text, TSize monitor);
    // The box's size and its OK button's rectangle, in logical pixels.
    TSize (*FaceSize)(const void* face);
    TRect (*FaceButton)(const void* face);
    // Draws at an integer scale into XRGB8888 words, stride bytes a row, the button sunk while
    // pressed; false when it cannot.
    bool (*DrawFace)(const void* face, std::uint32_t* pixels, TSize size, int stride, int scale,
                     bool pressed);
    void (*CloseFace)(void* face);
};

inline constexpr std::uint32_t ErrorBoxApiVersion = 2;
inline constexpr const char* ErrorBoxModuleName = "libveskora_errorbox.so";
inline constexpr const char* ErrorBoxEntryName = "veskora_error_box_api";

} // namespace forms::errorbox
