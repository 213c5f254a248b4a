#pragma once

#include "forms/Rect.h"

#include <cstdint>
#include <optional>
#include <span>

namespace forms::console {

struct TPlaneState {
    bool Cursor = false;             // a cursor plane (the rest are primary and overlay ones)
    std::uint32_t PossibleCrtcs = 0; // over the card's CRTC indices
};

// Whether the CRTC at crtcIndex has a cursor plane of its own.
[[nodiscard]] bool HasCursorPlane(std::span<const TPlaneState> planes, int crtcIndex);

// The cursor buffer's size: the one the device asks for (64 x 64 where it says nothing), when
// the image fits in it; nothing when it does not, as a cropped arrow would be worse than none.
[[nodiscard]] std::optional<TSize> CursorBufferSize(TSize device, TSize image);

} // namespace forms::console
