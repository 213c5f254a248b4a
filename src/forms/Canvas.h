#pragma once

#include "forms/Color.h"
#include "forms/RasterTarget.h"
#include "forms/Rect.h"

#include <vector>

namespace forms {

struct TBrush {
    TColor Color = clWhite;
};

// Only one-pixel solid pens in copy mode are drawn; the fields record what was asked.
enum TPenStyle { psSolid };
enum TPenMode { pmCopy };
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TFont {
    TColor Color = clWindowText;
};

// Draws exact pixels by turning every primitive into clipped rectangles of one colour on a
// target. Rectangles of the same colour are batched and reach the target together on Flush
// (or when the colour changes), so a whole grid is one fill. A batch that is only lines and
// frame edges crossing the whole target reaches it as those lines (TRasterTarget::FillLines).
class TCanvas {
  public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas() = default;

    TBrush* const Brush = &brush_;
    TPen* const Pen = &pen_;
    TFont* const Font = &font_;

    // Binds the canvas to a target for one paint, clipped to clip (and always to the target).
    void Bind(TRasterTarget* target, const TRect& clip);
    // Sends what is batched and lets go of the target.
    void Unbind();
    void Flush();

    [[nodiscard]] TRect ClipRect() const { return clip_; }
    [[nodiscard]] TPoint PenPos() const { return penPos_; }

    // The one-pixel border along the inside of rect, in the brush colour.
    void FrameRect(const TRect& rect);
    void FillRect(const TRect& rect);
    void MoveTo(int x, int y);
    // A line from the pen position towards (x, y), leaving out the end point itself;
    // the pen then stands on (x, y).
    void LineTo(int x, int y);

  private:
    // line: rect is a straight line or a frame's edge, handed over as a line where it crosses
    // the whole target.
    void Emit(TColor color, const TRect& rect, bool line = false);

    TBrush brush_;
    TPen pen_;
    TFont font_;
    TRasterTarget* target_ = nullptr;
    TRect clip_;
    TSize size_;
    TPoint penPos_;
    TColor batchColor_ = 0;
    std::vector<TRect> batch_;
    std::vector<TLine> lines_; // the batch as lines, while every rectangle of it is one
};

} // namespace forms
