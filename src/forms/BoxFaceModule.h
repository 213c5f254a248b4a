#pragma once

// The error-box module's face for window systems that hand the compositor a buffer (Wayland):
// the same box as on X, laid out and drawn into client memory. It lives in the module with the
// X box, so that its text library costs a normal start nothing there either.

#include "forms/Rect.h"

#include <cstdint>

namespace forms {

struct TBoxFaceApi {
    std::uint32_t Version;
    // The face of a box for text on a monitor of that logical size; nullptr when it cannot be.
    void* (*Open)(const char* text, TSize monitor);
    // The box's size and its OK button's rectangle, in logical pixels.
    TSize (*Size)(const void* face);
    TRect (*Button)(const void* face);
    // Draws at an integer scale into XRGB8888 words, stride bytes a row, the button sunk while
    // pressed; false when it cannot.
    bool (*Draw)(const void* face, std::uint32_t* pixels, TSize size, int stride, int scale,
                 bool pressed);
    void (*Close)(void* face);
};

inline constexpr std::uint32_t BoxFaceApiVersion = 1;
inline constexpr const char* BoxFaceModuleName = "libveskora_errorbox.so";
inline constexpr const char* BoxFaceEntryName = "veskora_box_face_api";

using TBoxFaceEntry = const TBoxFaceApi* (*)();

} // namespace forms
