#pragma once

#include "forms/x11/Atoms.h"
#include "forms/x11/ErrorBoxModule.h"
#include "forms/x11/errorbox/BoxFace.h"

#include <cairo.h>
#include <memory>

namespace forms::x11 {

// One modal error box: its face (stop sign, message, OK button) drawn with pango on cairo
// straight into its X window.
class TErrorBox {
  public:
    // Creates and maps the window; throws std::runtime_error when the text cannot be laid out.
    explicit TErrorBox(const TErrorBoxRequest& request);
    TErrorBox(const TErrorBox&) = delete;
    TErrorBox& operator=(const TErrorBox&) = delete;
    ~TErrorBox();

    [[nodiscard]] xcb_window_t Window() const { return window_; }
    [[nodiscard]] TErrorBoxAnswer Handle(const xcb_generic_event_t& event, std::uint32_t keysym);

  private:
    struct TDestroySurface {
        void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
    };

    void CreateWindow(const TErrorBoxRequest& request);
    void WriteProperties(const TErrorBoxRequest& request) const;
    void Draw() const;
    [[nodiscard]] TErrorBoxAnswer OnButton(const xcb_button_press_event_t& event, bool press);

    xcb_connection_t* connection_;
    TAtoms atoms_;
    xcb_window_t window_ = XCB_NONE;
    TBoxFace face_;
    const TBoxLayout& layout_ = face_.Layout();
    std::unique_ptr<cairo_surface_t, TDestroySurface> surface_;
    bool pressed_ = false;
};

} // namespace forms::x11
