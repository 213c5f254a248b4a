#pragma once

#include "forms/errorbox/BoxFace.h"
#include "forms/errorbox/BoxInput.h"
#include "forms/errorbox/x11/WindowApi.h"
#include "forms/xcb/Atoms.h"

#include <cairo.h>
#include <memory>

namespace forms::x11 {

using errorbox::TErrorBoxAnswer;
using errorbox::TErrorBoxRequest;

// One modal error box on X: its face (stop sign, message, OK button) drawn with pango on cairo
// straight into an X window of its own, answering keys and clicks by the box's one rule.
class TErrorBox {
  public:
    // Creates and maps the window; throws std::runtime_error when the text cannot be laid out.
    explicit TErrorBox(const TErrorBoxRequest& request);
    TErrorBox(const TErrorBox&) = delete;
    TErrorBox& operator=(const TErrorBox&) = delete;
    ~TErrorBox();

    [[nodiscard]] xcb_window_t Window() const { return window_; }
    [[nodiscard]] TErrorBoxAnswer Handle(const xcb_generic_event_t& event, Word virtualKey);

  private:
    struct TDestroySurface {
        void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
    };

    void CreateWindow(const TErrorBoxRequest& request);
    void WriteProperties(const TErrorBoxRequest& request) const;
    void Draw() const;
    [[nodiscard]] TErrorBoxAnswer Act(errorbox::TBoxAction action) const;
    [[nodiscard]] TErrorBoxAnswer OnButton(const xcb_button_press_event_t& event, bool down);

    xcb_connection_t* connection_;
    xcb::TAtoms atoms_;
    xcb_window_t window_ = XCB_NONE;
    errorbox::TBoxFace face_;
    const errorbox::TBoxLayout& layout_ = face_.Layout();
    errorbox::TBoxInput input_{layout_.Button};
    std::unique_ptr<cairo_surface_t, TDestroySurface> surface_;
};

} // namespace forms::x11
