#pragma once

#include "forms/Rect.h"

namespace forms::wayland {

// How a finished paint reaches the compositor.
enum class TFrameKind {
    SinglePixel, // the compositor's own one-pixel buffer of the colour, stretched
    SmallBuffer, // a small buffer of the colour, its centre stretched by the viewporter
    Background,  // a device-size buffer filled with the background (no viewporter)
    Drawn,       // the device-size buffer the paint drew on
};

// What the compositor offers that a solid screen can use.
struct TSolidOffers {
    bool Viewporter = false;
    bool SinglePixel = false; // wp_single_pixel_buffer_v1
};

// A paint that drew nothing is the background alone: the cheapest exact picture of one
// colour the compositor can stretch.
[[nodiscard]] constexpr TFrameKind ChooseFrame(bool drewSomething, TSolidOffers offers) {
    if (drewSomething) {
        return TFrameKind::Drawn;
    }
    if (!offers.Viewporter) {
        return TFrameKind::Background;
    }
    return offers.SinglePixel ? TFrameKind::SinglePixel : TFrameKind::SmallBuffer;
}

// The small buffer: a centre that is shown and a one-pixel ring of the same colour that
// catches the samples a compositor takes just past the centre's edge (pixman rounds past it,
// linear filtering blends across it). A compositor may keep one texture for the surface and
// refresh it only where the damage maps through the viewport, which never reaches the ring
// (KWin 5.27 does). So each solid frame's buffer differs in size from the one shown before
// it: a new size makes the compositor allocate its texture anew, and a new texture is
// uploaded whole, ring included.
inline constexpr TSize SmallBufferSize{3, 3};
inline constexpr TSize OtherSmallBufferSize{4, 4};

[[nodiscard]] constexpr TSize NextSmallBufferSize(TSize shownBefore) {
    return shownBefore == SmallBufferSize ? OtherSmallBufferSize : SmallBufferSize;
}

// The part of a small buffer the viewport shows: all but the ring.
[[nodiscard]] constexpr TRect SmallBufferSource(TSize buffer) {
    return {1, 1, buffer.Width - 1, buffer.Height - 1};
}

} // namespace forms::wayland
