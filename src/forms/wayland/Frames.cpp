/*
 * Turns pictures into pixels and decides which kept buffer shows one. A request to the cache goes
 * through Use, which picks or makes an entry, and ends in Trim, which drops idle surplus; between
 * them Frame draws if it must. Both decisions are made by free functions that see only a snapshot
 * of the entries and answer with an index, so the cache alone changes its list.
 */
#include "forms/wayland/Frames.h"

#include "forms/wayland/Buffers.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace forms::wayland {

void DrawPicture(std::span<std::uint32_t> pixels, const TPicture& picture) {
    const TRect all = RectOfSize(picture.Size);
    FillPixels(pixels, picture.Size.Width, all, XrgbOf(picture.Background));
    // Later fills cover earlier ones, so the order counts. Each is cut to the frame first, so one
    // reaching past an edge writes only the part inside.
    for (const TFill& fill : picture.Fills) {
        FillPixels(pixels, picture.Size.Width, Intersect(fill.Rect, all), XrgbOf(fill.Rgb));
    }
}

void DrawColumnStrip(std::span<std::uint32_t> pixels, int rows, const TLinePicture& lines) {
    const auto width = static_cast<std::size_t>(lines.Size.Width);
    const std::uint32_t background = XrgbOf(lines.Background);
    const std::uint32_t line = XrgbOf(lines.Lines);
    for (std::size_t x = 0; x < width; ++x) {
        pixels[x] = lines.Columns[x] ? line : background;
    }
    // The marks are read for the first row only and the rest are copies. That first row is written
    // whatever rows says, so rows must be at least 1.
    for (std::size_t row = 1; row < static_cast<std::size_t>(rows); ++row) {
        std::copy_n(pixels.begin(), width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
}

void DrawRowStrip(std::span<std::uint32_t> pixels, int columns, const TLinePicture& lines) {
    const std::uint32_t line = XrgbOf(lines.Lines); // opaque: its top byte is all ones
    const auto across = static_cast<std::size_t>(columns);
    // With 3 columns, row 5 fills words 15 to 17. Zero is a wholly clear ARGB pixel.
    for (std::size_t y = 0; y < lines.Rows.size(); ++y) {
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * across), across,
                    lines.Rows[y] ? line : 0U);
    }
}

// Two passes, so that a frame further on that holds the picture wins over an earlier one that
// would need drawing.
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

// The first loop does not look at inUse, so size has to be that of the frame in use. With keep 2
// and three frames of that size, 0 in use and 1 busy, the answer is 2; were 2 busy as well,
// nothing goes and the count stays above keep for now.
std::optional<std::size_t> SurplusKeptFrame(std::span<const TKeptFrame> kept, TSize size,
                                            std::size_t inUse, std::size_t keep) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i].Busy && kept[i].Size != size) {
            return i;
        }
    }
    if (kept.size() <= keep) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i != inUse && !kept[i].Busy) {
            return i;
        }
    }
    return std::nullopt;
}

void TFrameTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    for (const TRect& rect : rects) {
        picture_.Fills.push_back({rgb, rect});
    }
    onlyLines_ = onlyLines_ && rects.empty();
}

void TFrameTarget::FillLines(TColor rgb, std::span<const TLine> lines) {
    const TSize size = picture_.Size;
    for (const TLine& line : lines) {
        picture_.Fills.push_back({rgb, RectOfLine(line, size)});
    }
    if (!onlyLines_ || lines.empty()) {
        return;
    }
    if (!lines_) {
        lines_ = TLinePicture{size, picture_.Background, rgb,
                              std::vector<bool>(static_cast<std::size_t>(size.Width), false),
                              std::vector<bool>(static_cast<std::size_t>(size.Height), false)};
    } else if (lines_->Lines != rgb) {
        // The second colour is in the fills already; only the line form ends here.
        onlyLines_ = false;
        return;
    }
    for (const TLine& line : lines) {
        auto& marks = line.Axis == TLine::TAxis::Column ? lines_->Columns : lines_->Rows;
        if (line.At >= 0 && static_cast<std::size_t>(line.At) < marks.size()) {
            marks[static_cast<std::size_t>(line.At)] = true;
        }
    }
}

TShmBuffer& TFrameCache::Frame(const TPicture& picture) {
    bool draw = true;
    TEntry& entry = Use(picture, draw);
    if (draw) {
        DrawPicture(entry.Buffer->Pixels(), picture);
        entry.Held = picture;
    }
    // Trim erases from the vector, which moves entries and spoils the reference to one. The buffer
    // sits behind a unique_ptr and keeps its address.
    TShmBuffer& buffer = *entry.Buffer;
    Trim(picture.Size, &buffer);
    return buffer;
}

TShmBuffer& TFrameCache::Blank(TSize size) {
    const TPicture none{size, 0, {}};
    bool draw = true;
    TEntry& entry = Use(none, draw);
    // The caller will write other pixels, so the old picture must be forgotten, or a later Frame
    // could match it and skip drawing.
    entry.Held.reset();
    TShmBuffer& buffer = *entry.Buffer;
    Trim(size, &buffer);
    return buffer;
}

// An index equal to the number of entries asks for a new buffer. The returned reference lasts only
// until entries_ changes again.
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
    // One frame goes per turn, and the snapshot and the index of inUse are taken anew because an
    // erase shifts what follows. A null inUse matches no entry, so its index is the count and no
    // frame is spared.
    for (;;) {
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

// The Held pointers lead into entries_, so the snapshot must be used before an entry is added,
// erased or redrawn.
std::vector<TKeptFrame> TFrameCache::Kept() const {
    std::vector<TKeptFrame> kept;
    kept.reserve(entries_.size());
    for (const TEntry& e : entries_) {
        kept.push_back({e.Buffer->Busy(), e.Buffer->Size(), e.Held ? &*e.Held : nullptr});
    }
    return kept;
}

} // namespace forms::wayland
