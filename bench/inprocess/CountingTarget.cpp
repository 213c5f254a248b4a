/*
 * Adds up the calls and the shapes in them; an empty span still counts as one fill.
 */
#include "CountingTarget.h"

namespace bench {

void TCountingTarget::FillRects(forms::TColor /*rgb*/, std::span<const forms::TRect> rects) {
    ++fills_;
    rects_ += static_cast<long>(rects.size());
}

void TCountingTarget::FillLines(forms::TColor /*rgb*/, std::span<const forms::TLine> lines) {
    ++fills_;
    rects_ += static_cast<long>(lines.size());
}

} // namespace bench
