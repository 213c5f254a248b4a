#pragma once

#include "forms/Rect.h"

namespace forms::wayland {

// The buffer behind a stretched pixel: the pixel and a ring of its colour around it.
inline constexpr TSize OnePixelBufferSize{3, 3};

// How a finished paint reaches the compositor.
enum class TFrameKind {
    OnePixel,   // one pixel of the background, stretched by the viewporter
    Background, // a device-size buffer filled with the background (no viewporter)
    Drawn,      // the device-size buffer the paint drew on
};

// A paint that drew nothing is the background alone, which costs one pixel where the
// compositor can stretch it.
[[nodiscard]] constexpr TFrameKind ChooseFrame(bool drewSomething, bool viewporterOffered) {
    if (drewSomething) {
        return TFrameKind::Drawn;
    }
    return viewporterOffered ? TFrameKind::OnePixel : TFrameKind::Background;
}

} // namespace forms::wayland
