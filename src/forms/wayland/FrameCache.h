#pragma once

#include "forms/wayland/Buffers.h"
#include "forms/wayland/KeptFrames.h"
#include "forms/wayland/Picture.h"

#include <memory>
#include <optional>
#include <vector>

namespace forms::wayland {

// A window's device-size frames, each kept with the picture it holds: for a picture that is
// not all lines, or a compositor without subsurfaces (the grid goes as lines otherwise, see
// ChooseFrame).
//
// A frame the compositor has mapped once and that holds the picture already costs a press
// nothing but the attach; what makes such a press slow is a new buffer (memfd, page faults on
// both sides, a full fill) and the unmapping of one the commit dropped. So up to two frames are
// kept, and a repaint into a picture shown before writes no pixel. A frame goes only once the
// compositor has released it (a frame of another size, or one more than the two), never in the
// commit that replaces it, and all go when the window is hidden.
class TFrameCache {
  public:
    explicit TFrameCache(wl_shm* shm) : shm_(shm) {}

    // A frame that shows picture, drawn now only when no idle frame holds it already.
    [[nodiscard]] TShmBuffer& Frame(const TPicture& picture);
    // An idle frame of this size for a picture drawn by other means; it holds no known picture.
    [[nodiscard]] TShmBuffer& Blank(TSize size);
    // Lets go of the idle frames of another size (the window was resized).
    void Resized(TSize size) { Trim(size, nullptr); }
    void Clear() { entries_.clear(); }

  private:
    struct TEntry {
        std::unique_ptr<TShmBuffer> Buffer;
        std::optional<TPicture> Held;
    };

    // One for the compositor to show, one to draw the next picture on.
    static constexpr std::size_t Keep = 2;

    [[nodiscard]] TEntry& Use(const TPicture& picture, bool& draw);
    void Trim(TSize size, const TShmBuffer* inUse);
    [[nodiscard]] std::vector<TKeptFrame> Kept() const;

    wl_shm* shm_;
    std::vector<TEntry> entries_;
};

} // namespace forms::wayland
