#include "forms/Canvas.h"

#include <cstdint>
#include <cstdlib>

namespace forms {

void TCanvas::Bind(TRasterTarget* target, const TRect& clip) {
    Flush();
    target_ = target;
    clip_ = target != nullptr ? Intersect(clip, RectOfSize(target->Size())) : TRect{};
}

void TCanvas::Unbind() {
    Flush();
    target_ = nullptr;
    clip_ = {};
}

void TCanvas::Flush() {
    if (target_ != nullptr && !batch_.empty()) {
        target_->FillRects(batchColor_, batch_);
    }
    batch_.clear();
}

void TCanvas::Emit(TColor color, const TRect& rect) {
    const TRect clipped = Intersect(rect, clip_);
    if (target_ == nullptr || clipped.IsEmpty()) {
        return;
    }
    const TColor rgb = ColorToRGB(color);
    if (!batch_.empty() && rgb != batchColor_) {
        Flush();
    }
    batchColor_ = rgb;
    batch_.push_back(clipped);
}

void TCanvas::FillRect(const TRect& rect) {
    Emit(brush_.Color, rect);
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty()) {
        return;
    }
    Emit(brush_.Color, {r.Left, r.Top, r.Right, r.Top + 1});
    Emit(brush_.Color, {r.Left, r.Bottom - 1, r.Right, r.Bottom});
    Emit(brush_.Color, {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    Emit(brush_.Color, {r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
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
            Emit(pen_.Color, {ToInt(a), m0, ToInt(a + runLength), m0 + 1});
        } else {
            Emit(pen_.Color, {m0, ToInt(a), m0 + 1, ToInt(a + runLength)});
        }
        first = end;
    }
}

} // namespace forms
