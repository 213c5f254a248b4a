/*
 * Records each fill of a paint in order and, beside that list, marks columns and rows while each
 * non-empty call brings lines of one colour. Both methods append to the fills before touching the
 * line form, so the picture stays whole once that form is given up, which lasts for the rest of
 * the paint.
 */
#include "forms/wayland/FrameTarget.h"

namespace forms::wayland {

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
        onlyLines_ = false;
        return;
    }
    for (const TLine& line : lines) {
        auto& marks = line.Axis == TLine::TAxis::Column ? lines_->Columns : lines_->Rows;
        // In a frame 100 wide, a column at 100 marks nothing.
        if (line.At >= 0 && static_cast<std::size_t>(line.At) < marks.size()) {
            marks[static_cast<std::size_t>(line.At)] = true;
        }
    }
}

} // namespace forms::wayland
