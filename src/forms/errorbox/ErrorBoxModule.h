#pragma once

// The interface of the error-box module, a shared object loaded only when the first box is
// shown, so that the text library it needs costs a normal start nothing. Each of its entries
// hands out one way of showing a box: the face here, which a system that hands the
// compositor a buffer (Wayland) draws into client memory, and a system's own window for the
// box (x11/WindowApi.h: an X window). Nothing of any window system is in this part.

#include "forms/Rect.h"

#include <cstdint>

namespace forms::errorbox {

struct TErrorBoxFaceApi {
    static constexpr const char* EntryName = "veskora_error_box_face_api";
    static constexpr std::uint32_t CurrentVersion = 1;

    std::uint32_t Version;

    // The face of a box for text on a monitor of that logical size; nullptr when it cannot be.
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

inline constexpr const char* ErrorBoxModuleName = "libveskora_errorbox.so";

} // namespace forms::errorbox
