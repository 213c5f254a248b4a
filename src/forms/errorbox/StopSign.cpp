/*
 * Paints the sign in three layers, each filled over the last: a white octagon, a smaller red one,
 * and a white bar across the middle.
 */
#include "forms/errorbox/StopSign.h"

#include <cmath>
#include <numbers>

namespace forms::errorbox {

namespace {

// Adds a closed path only; the caller fills it, which also clears it for the next shape.
void Octagon(cairo_t* cr, double cx, double cy, double radius) {
    constexpr int Corners = 8;
    for (int i = 0; i < Corners; ++i) {
        // Rotated by an eighth of a half turn so that the octagon stands on a flat edge.
        const double angle = std::numbers::pi / Corners * (2 * i + 1);
        const double px = cx + radius * std::cos(angle);
        const double py = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

} // namespace

void DrawStopSign(cairo_t* cr, double x, double y, double size) {
    const double c = size / 2;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    Octagon(cr, c, c, c);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // At size 32 the radii are 16 and 13.76, so the white rim is 2.24 wide at the corners.
    Octagon(cr, c, c, c * 0.86);
    cairo_set_source_rgb(cr, 0.78, 0.06, 0.06);
    cairo_fill(cr);
    cairo_rectangle(cr, size * 0.2, size * 0.42, size * 0.6, size * 0.16);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace forms::errorbox
