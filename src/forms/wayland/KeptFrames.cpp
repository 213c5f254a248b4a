/*
 * Picks from a list of kept frames the one to show or the one to drop, changing nothing itself.
 * Busy frames are passed over.
 */
#include "forms/wayland/KeptFrames.h"

namespace forms::wayland {

TFrameUse ChooseKeptFrame(std::span<const TKeptFrame> kept, const TPicture& picture) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i].Busy && kept[i].Held != nullptr && *kept[i].Held == picture) {
            return {i, false};
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i].Busy && kept[i].Size == picture.Size) {
            return {i, true};
        }
    }
    return {kept.size(), true};
}

std::optional<std::size_t> SurplusKeptFrame(std::span<const TKeptFrame> kept, TSize size,
                                            std::size_t inUse, std::size_t keep) {
    // Wrong sizes go even when the count is within keep. inUse is not checked here, so that frame
    // must have the given size.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i].Busy && kept[i].Size != size) {
            return i;
        }
    }
    if (kept.size() <= keep) {
        return std::nullopt;
    }
    // With keep 2, three frames of the right size, inUse 2 and frame 0 busy, frame 1 goes.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i != inUse && !kept[i].Busy) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace forms::wayland
