/*
 * Keeps a window's frames and applies the choices of ChooseKeptFrame and SurplusKeptFrame to them.
 * Frame and Blank both pick an entry through Use, then let Trim drop the surplus while sparing the
 * buffer they return.
 */
#include "forms/wayland/FrameCache.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace forms::wayland {

TShmBuffer& TFrameCache::Frame(const TPicture& picture) {
    bool draw = true;
    TEntry& entry = Use(picture, draw);
    if (draw) {
        DrawPicture(entry.Buffer->Pixels(), picture);
        entry.Held = picture;
    }
    // Taken before Trim, whose erase can shift the entries under the reference; the buffer itself
    // stays put behind its unique_ptr.
    TShmBuffer& buffer = *entry.Buffer;
    Trim(picture.Size, &buffer);
    return buffer;
}

TShmBuffer& TFrameCache::Blank(TSize size) {
    const TPicture none{size, 0, {}};
    bool draw = true;
    TEntry& entry = Use(none, draw);
    // The caller will draw over it, so a remembered picture could make Frame show the wrong pixels
    // later.
    entry.Held.reset();
    TShmBuffer& buffer = *entry.Buffer;
    Trim(size, &buffer);
    return buffer;
}

TFrameCache::TEntry& TFrameCache::Use(const TPicture& picture, bool& draw) {
    const TFrameUse use = ChooseKeptFrame(Kept(), picture);
    draw = use.Draw;
    if (use.Index == entries_.size()) {
        TEntry made;
        made.Buffer = std::make_unique<TShmBuffer>(shm_, picture.Size);
        entries_.push_back(std::move(made));
    }
    return entries_[use.Index];
}

void TFrameCache::Trim(TSize size, const TShmBuffer* inUse) {
    for (;;) {
        // Searched again each round because an erase shifts the indices. A null inUse matches
        // nothing and gives the entry count, which spares no entry.
        const auto at = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const TEntry& e) { return e.Buffer.get() == inUse; });
        const auto surplus = SurplusKeptFrame(
            Kept(), size, static_cast<std::size_t>(std::distance(entries_.begin(), at)), Keep);
        if (!surplus) {
            return;
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*surplus));
    }
}

// Held points into entries_, so the list is good only until that vector changes.
std::vector<TKeptFrame> TFrameCache::Kept() const {
    std::vector<TKeptFrame> kept;
    kept.reserve(entries_.size());
    for (const TEntry& e : entries_) {
        kept.push_back({e.Buffer->Busy(), e.Buffer->Size(), e.Held ? &*e.Held : nullptr});
    }
    return kept;
}

} // namespace forms::wayland
