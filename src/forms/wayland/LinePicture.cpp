/*
 * Decides whether a picture can be shown as full-height and full-width lines of one colour, and
 * draws the two strips that stand for it. SplitIntoLines clips the fills to the frame, runs
 * CoveredWhole once per axis to mark the lines, then checks that no fill reaches outside them. The
 * resulting TLinePicture is what DrawColumnStrip and DrawRowStrip read, one mark per pixel along
 * the strip.
 */
#include "forms/wayland/LinePicture.h"

#include "forms/wayland/Pixels.h"

#include <algorithm>
#include <utility>

namespace forms::wayland {

namespace {

// Which positions along one axis (of `length`) are covered whole along the other: a fill
// covers position p across when it spans [0, across) there, alone or with others.
struct TAxis {
    // Member pointers let one sweep serve both axes. Start is inclusive and End exclusive, as the
    // band test below reads them.
    int TRect::*Start;
    int TRect::*End;
    int TRect::*CrossStart;
    int TRect::*CrossEnd;
};

constexpr TAxis ColumnsAxis{&TRect::Left, &TRect::Right, &TRect::Top, &TRect::Bottom};
constexpr TAxis RowsAxis{&TRect::Top, &TRect::Bottom, &TRect::Left, &TRect::Right};

// For example, with length 10 and across 8, fills at columns 2 to 4 over rows 0 to 5 and columns 3
// to 6 over rows 5 to 8 give edges 0, 2, 3, 4, 6, 10. In the band from 3 to 4 the spans join into
// 0 to 8, so only column 3 is marked.
std::vector<bool> CoveredWhole(std::span<const TRect> rects, TAxis axis, int length, int across) {
    // Between two consecutive edges the same rectangles cover each position, so one test
    // a band suffices.
    std::vector<int> edges{0, length};
    for (const TRect& r : rects) {
        edges.push_back(std::clamp(r.*axis.Start, 0, length));
        edges.push_back(std::clamp(r.*axis.End, 0, length));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<bool> covered(static_cast<std::size_t>(length), false);
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int at = edges[band];
        std::vector<std::pair<int, int>> spans;
        for (const TRect& r : rects) {
            if (r.*axis.Start <= at && at < r.*axis.End) {
                spans.emplace_back(r.*axis.CrossStart, r.*axis.CrossEnd);
            }
        }
        // Sorted by start, the spans can be joined in one pass; a span starting beyond what is
        // reached leaves a gap that no later span can close.
        std::sort(spans.begin(), spans.end());
        int reached = 0;
        for (const auto& [from, to] : spans) {
            if (from > reached) {
                break;
            }
            reached = std::max(reached, to);
        }
        if (reached >= across) {
            std::fill(covered.begin() + at, covered.begin() + edges[band + 1], true);
        }
    }
    return covered;
}

bool AllOf(const std::vector<bool>& marks, int from, int to) {
    return std::all_of(marks.begin() + from, marks.begin() + to, [](bool m) { return m; });
}

} // namespace

std::optional<TLinePicture> SplitIntoLines(const TPicture& picture) {
    const TSize size = picture.Size;
    if (picture.Fills.empty() || size.Width <= 0 || size.Height <= 0) {
        return std::nullopt;
    }
    const TColor colour = picture.Fills.front().Rgb;
    std::vector<TRect> rects;
    rects.reserve(picture.Fills.size());
    for (const TFill& fill : picture.Fills) {
        if (fill.Rgb != colour) {
            return std::nullopt;
        }
        // Clipping comes after the colour test, so a fill of another colour rejects the picture
        // even when it lies wholly outside the frame.
        const TRect r = Intersect(fill.Rect, RectOfSize(size));
        if (!r.IsEmpty()) {
            rects.push_back(r);
        }
    }
    TLinePicture lines{size, picture.Background, colour,
                       CoveredWhole(rects, ColumnsAxis, size.Width, size.Height),
                       CoveredWhole(rects, RowsAxis, size.Height, size.Width)};
    // Every fill must lie in the lines: where its columns are not all lines, its rows must be.
    for (const TRect& r : rects) {
        // Testing the two axes separately is exact: if one column and one row of the fill are both
        // unmarked, the pixel where they cross would be missing from the strips.
        if (!AllOf(lines.Columns, r.Left, r.Right) && !AllOf(lines.Rows, r.Top, r.Bottom)) {
            return std::nullopt;
        }
    }
    return lines;
}

// The first row is written whatever rows says, so pixels must hold at least one row and rows times
// width in all.
void DrawColumnStrip(std::span<std::uint32_t> pixels, int rows, const TLinePicture& lines) {
    const auto width = static_cast<std::size_t>(lines.Size.Width);
    const std::uint32_t background = XrgbOf(lines.Background);
    const std::uint32_t line = XrgbOf(lines.Lines);
    for (std::size_t x = 0; x < width; ++x) {
        pixels[x] = lines.Columns[x] ? line : background;
    }
    for (std::size_t row = 1; row < static_cast<std::size_t>(rows); ++row) {
        std::copy_n(pixels.begin(), width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
}

// Needs room for one run of columns pixels per entry of Rows.
void DrawRowStrip(std::span<std::uint32_t> pixels, int columns, const TLinePicture& lines) {
    const std::uint32_t line = XrgbOf(lines.Lines); // opaque: its top byte is all ones
    const auto across = static_cast<std::size_t>(columns);
    for (std::size_t y = 0; y < lines.Rows.size(); ++y) {
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * across), across,
                    lines.Rows[y] ? line : 0U);
    }
}

} // namespace forms::wayland
