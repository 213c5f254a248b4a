#include "forms/Canvas.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace forms {

void TCanvas::Bind(TRasterTarget* target, const TRect& clip) {
    Flush();
    target_ = target;
    size_ = target != nullptr ? target->Size() : TSize{};
    clip_ = Intersect(clip, RectOfSize(size_));
}

void TCanvas::Unbind() {
    Flush();
    target_ = nullptr;
    clip_ = {};
}

void TCanvas::Flush() {
    if (target_ != nullptr && !batch_.empty()) {
        if (lines_.size() == batch_.size()) {
            target_->FillLines(batchColor_, lines_);
        } else {
            target_->FillRects(batchColor_, batch_);
        }
    }
    batch_.clear();
    lines_.clear();
}

namespace {

// The line a rectangle is when it is one pixel across the whole of size; nothing otherwise.
std::optional<TLine> WholeLine(const TRect& r, TSize size) {
    if (r.Right - r.Left == 1 && r.Top == 0 && r.Bottom == size.Height) {
        return TLine{TLine::TAxis::Column, r.Left};
    }
    if (r.Bottom - r.Top == 1 && r.Left == 0 && r.Right == size.Width) {
        return TLine{TLine::TAxis::Row, r.Top};
    }
    return std::nullopt;
}

} // namespace

void TCanvas::Emit(TColor color, const TRect& rect, bool line) {
    const TRect clipped = Intersect(rect, clip_);
    if (target_ == nullptr || clipped.IsEmpty()) {
        return;
    }
    const TColor rgb = ColorToRGB(color);
    if (!batch_.empty() && rgb != batchColor_) {
        Flush();
    }
    batchColor_ = rgb;
    if (lines_.size() == batch_.size()) {
        if (const auto whole = line ? WholeLine(clipped, size_) : std::nullopt) {
            lines_.push_back(*whole);
        }
    }
    batch_.push_back(clipped);
}

void TCanvas::FillRect(const TRect& rect) {
    Emit(brush_.Color, rect);
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty()) {
        return;
    }
    // The sides run over the corners the top and bottom rows hold already, so that a frame
    // around the whole target is four whole lines.
    Emit(brush_.Color, {r.Left, r.Top, r.Right, r.Top + 1}, true);
    Emit(brush_.Color, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, true);
    Emit(brush_.Color, {r.Left, r.Top, r.Left + 1, r.Bottom}, true);
    Emit(brush_.Color, {r.Right - 1, r.Top, r.Right, r.Bottom}, true);
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

namespace {

// Wide enough for the product of two coordinate spans of the whole int range.
__extension__ using TWide = __int128;

// Minor coordinate of step i on a line whose major axis runs `major` steps and minor axis
// `minor` (signed): the nearest pixel, ties away from the start. Closed form, so a clipped
// line can start anywhere along its length.
std::int64_t MinorAt(std::int64_t i, std::int64_t major, std::int64_t minor) {
    const TWide num = 2 * TWide{i} * std::llabs(minor) + major;
    const auto offset = static_cast<std::int64_t>(num / (2 * TWide{major}));
    return minor < 0 ? -offset : offset;
}

std::int64_t Clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

int ToInt(std::int64_t v) {
    return static_cast<int>(v);
}

} // namespace

void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    const std::int64_t dx = std::int64_t{x} - from.X;
    const std::int64_t dy = std::int64_t{y} - from.Y;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = xMajor ? dy : dx;
    const std::int64_t dir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t start = xMajor ? from.X : from.Y;
    const std::int64_t base = xMajor ? from.Y : from.X;

    // Only the steps whose major coordinate lies inside the clip can leave a pixel.
    const std::int64_t lo = xMajor ? clip_.Left : clip_.Top;
    const std::int64_t hi = (xMajor ? clip_.Right : clip_.Bottom) - 1;
    std::int64_t first = Clamp64(dir > 0 ? lo - start : start - hi, 0, major);
    const std::int64_t last = Clamp64(dir > 0 ? hi - start : start - lo, -1, major - 1);

    // Consecutive steps on the same minor coordinate become one rectangle; a straight line
    // is one run, taken whole rather than step by step (the grid's lines span the monitor).
    while (first <= last) {
        const std::int64_t m = MinorAt(first, major, minor);
        std::int64_t end = minor == 0 ? last + 1 : first + 1;
        while (end <= last && MinorAt(end, major, minor) == m) {
            ++end;
        }
        const std::int64_t a = start + dir * (dir > 0 ? first : end - 1);
        const std::int64_t runLength = end - first;
        const int m0 = ToInt(base + m);
        if (xMajor) {
            Emit(pen_.Color, {ToInt(a), m0, ToInt(a + runLength), m0 + 1}, minor == 0);
        } else {
            Emit(pen_.Color, {m0, ToInt(a), m0 + 1, ToInt(a + runLength)}, minor == 0);
        }
        first = end;
    }
}

} // namespace forms
