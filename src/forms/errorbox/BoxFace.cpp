/*
 * Lays out the message and the button's label with Pango once, then draws from those layouts. The
 * constructor measures both on a throwaway one-pixel surface and works out the rectangles from
 * their sizes and the monitor. Draw paints the background first and the sign, message and button
 * over it, and can be called again for each repaint.
 */
#include "forms/errorbox/BoxFace.h"

#include "forms/errorbox/StopSign.h"

#include <algorithm>
#include <pango/pangocairo.h>
#include <stdexcept>

namespace forms::errorbox {

namespace {

constexpr const char* Font = "Sans 10";
constexpr int MaxTextWidth = 520;
constexpr int MonitorMargin = 160;

struct TDestroyCairo {
    void operator()(cairo_t* p) const { cairo_destroy(p); }
};
struct TDestroySurface {
    void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
struct TFreeFont {
    void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct TFreeString {
    void operator()(gchar* p) const { g_free(p); }
};

// The caller owns the layout returned. A wrapWidth of 0 leaves the text unwrapped; otherwise lines
// break between words, and inside a word only when it is too long for a line.
[[nodiscard]] PangoLayout* NewLayout(cairo_t* cr, std::string_view text, int wrapWidth) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    const std::unique_ptr<PangoFontDescription, TFreeFont> font(
        pango_font_description_from_string(Font));
    pango_layout_set_font_description(layout, font.get());
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Pango complains on standard error about broken UTF-8; mended first, it has no cause to.
    const std::unique_ptr<gchar, TFreeString> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    // The layout copies the text, as it did the font description, so both can be freed on return.
    pango_layout_set_text(layout, valid.get(), -1);
    return layout;
}

[[nodiscard]] TSize PixelSize(PangoLayout* layout) {
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return {width, height};
}

} // namespace

TBoxFace::TBoxFace(std::string_view text, const TRect& monitor) {
    const std::unique_ptr<cairo_surface_t, TDestroySurface> scratch(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    const std::unique_ptr<cairo_t, TDestroyCairo> measure(cairo_create(scratch.get()));
    // A monitor 1920 wide gives 520, one 600 wide gives 440, and one narrower than the margin
    // gives 1, since 0 would turn wrapping off.
    const int wrap = std::min(MaxTextWidth, std::max(1, monitor.Width() - MonitorMargin));
    text_.reset(NewLayout(measure.get(), text, wrap));
    label_.reset(NewLayout(measure.get(), "OK", 0));
    // Cairo keeps the first error in the context, and a context made on a failed surface starts
    // out in error, so one check covers the steps above.
    if (cairo_status(measure.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot lay out the error box");
    }
    layout_ = LayOutBox(PixelSize(text_.get()), PixelSize(label_.get()), monitor);
}

void TBoxFace::Draw(cairo_t* cr, bool pressed) const {
    cairo_set_source_rgb(cr, BoxFaceGrey, BoxFaceGrey, BoxFaceGrey);
    cairo_paint(cr);
    DrawStopSign(cr, layout_.Icon.Left, layout_.Icon.Top, layout_.Icon.Width());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, layout_.Text.Left, layout_.Text.Top);
    // The layout was made for the measuring context; this fits it to the transformation and font
    // options of the one being drawn on.
    pango_cairo_update_layout(cr, text_.get());
    pango_cairo_show_layout(cr, text_.get());
    DrawButton(cr, pressed);
}

void TBoxFace::DrawButton(cairo_t* cr, bool pressed) const {
    const TRect& b = layout_.Button;
    const double fill = pressed ? 0.80 : 0.99;
    cairo_rectangle(cr, b.Left + 0.5, b.Top + 0.5, b.Width() - 1, b.Height() - 1);
    cairo_set_source_rgb(cr, fill, fill, fill);
    // Keeps the path, which the stroke below uses for the border.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const TSize label = PixelSize(label_.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Whole pixels, so that the label's edges stay sharp.
    const int left = b.Left + (b.Width() - label.Width) / 2;
    const int top = b.Top + (b.Height() - label.Height) / 2;
    cairo_move_to(cr, left, top);
    pango_cairo_update_layout(cr, label_.get());
    pango_cairo_show_layout(cr, label_.get());
}

} // namespace forms::errorbox
