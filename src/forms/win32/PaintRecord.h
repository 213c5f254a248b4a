#pragma once

#include "forms/Color.h"
#include "forms/Rect.h"

#include <vector>

namespace forms::win32 {

// What a form's last paint drew on top of its background, kept so that a WM_PAINT dispatched
// by a loop not ours (the entry's menu, a modal loop), where the form itself cannot paint,
// draws the same picture at once.
struct TPaintRecord {
    struct TFill {
        TColor Rgb = 0;
        std::vector<TRect> Rects;
    };
    std::vector<TFill> Fills;
    TSize Size;
    // False from the moment anything asks for a new paint until that paint is done.
    bool Current = false;
};

} // namespace forms::win32
