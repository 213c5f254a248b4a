/*
 * Pixel geometry as plain integer values that compare field by field. Rectangles are combined by
 * taking the larger or smaller of matching edges, and nothing here rejects inverted ones, so
 * IsEmpty() is the test for a usable area.
 */
#pragma once

#include <algorithm>

namespace forms {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Half-open: Right and Bottom are one past the last pixel, so Width() is Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    [[nodiscard]] constexpr int Width() const { return Right - Left; }
    [[nodiscard]] constexpr int Height() const { return Bottom - Top; }
    [[nodiscard]] constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    [[nodiscard]] constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Rectangles that don't meet give inverted edges, not zeros: {0,0,10,10} with {20,0,30,10} gives
// {20,0,10,10}, whose Width() is -10. Check IsEmpty() before using the size.
[[nodiscard]] constexpr TRect Intersect(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

// Smallest rectangle holding both; an empty side contributes nothing.
[[nodiscard]] constexpr TRect Union(const TRect& a, const TRect& b) {
    // Without these tests an empty {0,0,0,0} joined with {50,50,60,60} would stretch to
    // {0,0,60,60}.
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

[[nodiscard]] constexpr TRect RectOfSize(TSize s) {
    return {0, 0, s.Width, s.Height};
}

} // namespace forms
