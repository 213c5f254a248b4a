#pragma once

#include "forms/wayland/Picture.h"

#include <cstddef>
#include <optional>
#include <span>

namespace forms::wayland {

// A device-size frame the window keeps, as the choices below see it.
struct TKeptFrame {
    bool Busy = false; // the compositor may still read it
    TSize Size;
    const TPicture* Held = nullptr; // what it holds; null when that is not known
};

// Which kept frame shows a picture: Index is the frame (kept.size() for a new one), Draw
// whether its pixels must be written first.
struct TFrameUse {
    std::size_t Index = 0;
    bool Draw = true;
    friend bool operator==(const TFrameUse&, const TFrameUse&) = default;
};

// An idle frame that holds the picture already is shown as it is; otherwise an idle frame of
// the picture's size is drawn on; otherwise a new one is made (the compositor holds the rest).
[[nodiscard]] TFrameUse ChooseKeptFrame(std::span<const TKeptFrame> kept, const TPicture& picture);

// A frame to let go of: an idle one of another size than now, or, with more than keep frames,
// an idle one other than the one in use. Never one the compositor may still read.
[[nodiscard]] std::optional<std::size_t>
SurplusKeptFrame(std::span<const TKeptFrame> kept, TSize size, std::size_t inUse, std::size_t keep);

} // namespace forms::wayland
