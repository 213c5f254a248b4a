#pragma once

#include "forms/RasterTarget.h"
#include "forms/win32/PaintRecord.h"
#include "forms/win32/WinApi.h"

namespace forms::win32 {

// A paint's device context as the canvas's target: every rectangle is a GDI solid fill
// with the DC brush, so no brush is made or freed per colour. GDI clips to the update region.
// What it fills also goes to record, when there is one.
class TGdiTarget final : public TRasterTarget {
  public:
    void Bind(HDC dc, TSize size, TPaintRecord* record = nullptr);

    [[nodiscard]] TSize Size() const override { return size_; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;

  private:
    HDC dc_ = nullptr;
    TSize size_;
    TPaintRecord* record_ = nullptr;
};

// Draws a recorded paint's fills again into dc.
void Replay(HDC dc, const TPaintRecord& record);

// Fills rect of dc with one colour, exactly at 24 and 32 bits.
void FillSolid(HDC dc, TColor rgb, const RECT& rect);

} // namespace forms::win32
