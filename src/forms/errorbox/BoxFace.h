#pragma once

#include "forms/Rect.h"
#include "forms/errorbox/BoxLayout.h"

#include <cairo.h>
#include <memory>
#include <pango/pango.h>
#include <string_view>

namespace forms::errorbox {

// The box's light grey, all around its parts.
inline constexpr double BoxFaceGrey = 0.94;

// What an error box shows: a stop sign, the wrapped message and an OK button, laid out once
// and drawn with pango on any cairo surface, so that the box looks the same on every window
// system (an X window here, a shared-memory buffer on Wayland).
class TBoxFace {
  public:
    // Lays the message out to fit monitor; throws std::runtime_error when it cannot.
    TBoxFace(std::string_view text, const TRect& monitor);
    TBoxFace(const TBoxFace&) = delete;
    TBoxFace& operator=(const TBoxFace&) = delete;
    ~TBoxFace() = default;

    // Box is on the monitor; the other parts are in the box's own coordinates.
    [[nodiscard]] const TBoxLayout& Layout() const { return layout_; }
    // The whole face in box coordinates, the button sunk while pressed.
    void Draw(cairo_t* cr, bool pressed) const;

  private:
    struct TUnrefLayout {
        void operator()(PangoLayout* p) const { g_object_unref(p); }
    };
    using TLayoutPtr = std::unique_ptr<PangoLayout, TUnrefLayout>;

    void DrawButton(cairo_t* cr, bool pressed) const;

    TLayoutPtr text_;
    TLayoutPtr label_;
    TBoxLayout layout_;
};

} // namespace forms::errorbox
