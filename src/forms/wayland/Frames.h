#pragma once

#include "forms/Color.h"
#include "forms/RasterTarget.h"
#include "forms/Rect.h"
#include "forms/wayland/Buffers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace forms::wayland {

// One rectangle of one colour, as a paint asked for it.
struct TFill {
    TColor Rgb = 0;
    TRect Rect;
    friend bool operator==(const TFill&, const TFill&) = default;
};

// What a paint drew, as a few dozen words: the background and the fills over it in order. Two
// paints that draw the same picture give equal values, so a frame that still holds one can be
// shown again without a pixel written.
struct TPicture {
    TSize Size;
    TColor Background = 0;
    std::vector<TFill> Fills;
    friend bool operator==(const TPicture&, const TPicture&) = default;
};

// Draws picture into pixels, an image of picture.Size held row by row.
void DrawPicture(std::span<std::uint32_t> pixels, const TPicture& picture);

// A picture that is a background crossed by lines of one colour, each the whole height or the
// whole width of the frame: the grid of the last two screens, as the paint handed it over
// (TFrameTarget::Lines). Such a picture is two strips, one row of the columns and one column
// of the rows, each stretched over the frame.
struct TLinePicture {
    TSize Size;
    TColor Background = 0;
    TColor Lines = 0;
    std::vector<bool> Columns; // Size.Width entries: the column is a line
    std::vector<bool> Rows;    // Size.Height entries
    friend bool operator==(const TLinePicture&, const TLinePicture&) = default;
};

// The strip of the columns, rows x Size.Width XRGB pixels: every row the background with the
// columns' lines, so that a row just past the one shown holds the same.
void DrawColumnStrip(std::span<std::uint32_t> pixels, int rows, const TLinePicture& lines);
// The strip of the rows, Size.Height x columns ARGB pixels: the rows' lines opaque, the rest
// clear, every column alike.
void DrawRowStrip(std::span<std::uint32_t> pixels, int columns, const TLinePicture& lines);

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

// The canvas's target for one paint. It writes no pixel: it notes the fills, so that the
// window can show a frame that holds the same picture already, or draw it once at the end;
// and while the paint hands over nothing but whole lines of one colour (the grid), it keeps
// them as the lines they are, for the two strips.
class TFrameTarget : public TRasterTarget {
  public:
    TFrameTarget(TSize size, TColor background) : picture_{size, background, {}} {}

    [[nodiscard]] TSize Size() const override { return picture_.Size; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;
    void FillLines(TColor rgb, std::span<const TLine> lines) override;

    [[nodiscard]] const TPicture& Picture() const { return picture_; }
    [[nodiscard]] bool DrewSomething() const { return !picture_.Fills.empty(); }
    // The paint as lines over the background; nothing when it drew anything else.
    [[nodiscard]] const TLinePicture* Lines() const {
        return onlyLines_ && lines_ ? &*lines_ : nullptr;
    }

  private:
    TPicture picture_;
    std::optional<TLinePicture> lines_;
    bool onlyLines_ = true;
};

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
