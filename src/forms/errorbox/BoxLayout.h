#pragma once

#include "forms/Rect.h"

namespace forms::errorbox {

// Where the parts of an error box go, in the box's own coordinates except Box itself.
struct TBoxLayout {
    TRect Box; // on the screen, centred on the monitor
    TRect Icon;
    TRect Text;
    TRect Button;
};

// The box around a message of textSize and a button label of labelSize, centred on monitor.
[[nodiscard]] TBoxLayout LayOutBox(TSize textSize, TSize labelSize, const TRect& monitor);

} // namespace forms::errorbox
