/*
 * Draws solid rectangles into the device context last given to Bind and logs them if asked; Replay
 * repeats the log in its order, so overlaps come out alike.
 */
#include "forms/win32/GdiTarget.h"

#include "forms/win32/Rects.h"

namespace forms::win32 {

void FillSolid(HDC dc, TColor rgb, const RECT& rect) {
    SetDCBrushColor(dc, rgb); // TColor and COLORREF share the 0x00BBGGRR layout
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Both pointers are borrowed and must stay valid until the next Bind.
void TGdiTarget::Bind(HDC dc, TSize size, TPaintRecord* record) {
    dc_ = dc;
    size_ = size;
    record_ = record;
}

void TGdiTarget::FillRects(TColor rgb, std::span<const TRect> rects) {
    if (dc_ == nullptr) {
        return;
    }
    for (const TRect& r : rects) {
        FillSolid(dc_, rgb, WinRectOf(r));
    }
    if (record_ != nullptr) {
        // Copied, because the span only borrows the rectangles and Replay needs them later.
        record_->Fills.push_back({rgb, {rects.begin(), rects.end()}});
    }
}

void Replay(HDC dc, const TPaintRecord& record) {
    for (const auto& fill : record.Fills) {
        for (const TRect& r : fill.Rects) {
            FillSolid(dc, fill.Rgb, WinRectOf(r));
        }
    }
}

} // namespace forms::win32
