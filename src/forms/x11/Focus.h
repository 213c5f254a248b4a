#pragma once

#include <xcb/xcb.h>

namespace forms::x11 {

// The keyboard focus of the program's window. A window manager decides who has the focus and
// is asked for it (_NET_ACTIVE_WINDOW); with none running nobody else would ever give it, so
// the window takes it itself once it is viewable. Either way a press on the window while
// another has the focus brings the focus back, with that press's time.
class TFocus {
  public:
    // Starts interning the one atom it needs; the reply is read when first needed.
    TFocus(xcb_connection_t* connection, xcb_window_t root);

    // Right after window's map request: asks, behind it, whether a window manager runs.
    void Mapping();
    // Every event, before anything else sees it: follows focus changes, map state and times.
    void Note(const xcb_generic_event_t& event);
    // window, one of ours, is now viewable: it takes or asks for the focus, now unless an
    // error box holds it, else once the box has gone.
    void Mapped(xcb_window_t window, bool now);
    // A press on window at time, while no error box is up.
    void Pressed(xcb_window_t window, xcb_timestamp_t time);
    // The error box has gone: the focus goes back to the window it came from.
    void BoxClosed();

  private:
    void Take(xcb_window_t window, xcb_timestamp_t time);
    [[nodiscard]] bool ManagerRuns();
    [[nodiscard]] xcb_atom_t ActiveWindowAtom();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_intern_atom_cookie_t atomCookie_;
    xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
    bool atomRead_ = false;
    xcb_get_window_attributes_cookie_t rootCookie_{};
    bool rootAsked_ = false;
    bool managerRuns_ = false;
    xcb_window_t shown_ = XCB_NONE;   // our viewable window, which should have the focus
    xcb_window_t focused_ = XCB_NONE; // ours with the focus, or none
    xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;
};

} // namespace forms::x11
