#pragma once

#include <cairo.h>

namespace forms::errorbox {

// The stop sign of an error box: a red octagon with a white rim and a white bar, in a square of
// size pixels at (x, y).
void DrawStopSign(cairo_t* cr, double x, double y, double size);

} // namespace forms::errorbox
