#pragma once

#include "forms/Rect.h"

namespace forms::wayland {

// How a finished paint reaches the compositor.
enum class TFrameKind {
    SinglePixel, // the compositor's own one-pixel buffer of the colour, stretched
    SmallBuffer, // a small buffer of the colour, its centre stretched by the viewporter
    Background,  // a device-size buffer filled with the background (no viewporter)
    Lines,       // two strips, each stretched over the surface: see below
    Drawn,       // a device-size buffer holding what the paint drew
};

// What the compositor offers that a frame can use.
struct TFrameOffers {
    bool Viewporter = false;
    bool SinglePixel = false; // wp_single_pixel_buffer_v1
    bool Subsurfaces = false; // wl_subcompositor
};

// A paint that drew nothing is the background alone: the cheapest exact picture of one
// colour the compositor can stretch.
//
// A paint of whole lines (the grid) is two strips: one row holding the background and the
// columns' lines, stretched down the surface, and above it in a subsurface one column holding
// the rows' lines and clear elsewhere, stretched across. Why that is the fast way: a strip of
// an 8K screen is 92 kB against a frame's 133 MB, so a press into the grid makes, fills and
// hands over almost nothing (a frame is made in shared memory the kernel must clear and map
// page by page, on both sides, and unmapped again later), whether the screen was shown before
// or not, and nothing stays in memory once it is left. And it stays exact at any scale: each
// strip maps its long side one buffer pixel to one device pixel exactly as a device-size
// frame does (the fractional scale's device size over the logical size), so the last line
// lands on the last device pixel, which no logical position of a line of its own could name.
[[nodiscard]] constexpr TFrameKind ChooseFrame(bool drewSomething, bool drewLines,
                                               TFrameOffers offers) {
    if (drewSomething) {
        return drewLines && offers.Viewporter && offers.Subsurfaces ? TFrameKind::Lines
                                                                    : TFrameKind::Drawn;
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

// A strip's short side: one row or column shown, a ring of one on both sides or on one, so
// that like the small buffer each strip differs in size from the one shown before it.
inline constexpr int StripThickness = 3;
inline constexpr int OtherStripThickness = 4;

[[nodiscard]] constexpr int NextStripThickness(int shownBefore) {
    return shownBefore == StripThickness ? OtherStripThickness : StripThickness;
}

// The strip of the columns (width x thickness) shows its second row; the strip of the rows
// (thickness x height) its second column.
[[nodiscard]] constexpr TRect ColumnStripSource(TSize strip) {
    return {0, 1, strip.Width, 2};
}
[[nodiscard]] constexpr TRect RowStripSource(TSize strip) {
    return {1, 0, 2, strip.Height};
}

} // namespace forms::wayland
