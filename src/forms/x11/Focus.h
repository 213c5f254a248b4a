#pragma once

#include <optional>
#include <xcb/xcb.h>

namespace forms::x11 {

// The time a request for the focus carries: that of the latest user action we know of that
// led to it, the launch (from the startup ID) or a press or key on our window; nothing when
// we know of none. 0 counts as no time; X times wrap, so "latest" is within half the range.
[[nodiscard]] std::optional<xcb_timestamp_t> ActivationTime(std::optional<xcb_timestamp_t> launch,
                                                            xcb_timestamp_t lastInput);

// The keyboard focus of the program's window. With no window manager nobody else would ever
// give it, so the window takes it itself: once viewable, on a press while another window has
// it (with the press's time) and back from the error box when that goes. A window manager
// decides who has the focus: it is asked once, when the window is shown (_NET_ACTIVE_WINDOW),
// and otherwise left to its own rules (click to focus, focus back to a box's owner); a request
// sent later could arrive after an error box took the focus and take it away again.
class TFocus {
  public:
    // Starts interning the atoms it needs; the replies are read when first needed. launch:
    // the time of the user's action that started us, where the launcher told it.
    TFocus(xcb_connection_t* connection, xcb_window_t root, std::optional<xcb_timestamp_t> launch);

    // Right after window's map request: asks, behind it, whether a window manager runs.
    void Mapping();
    // Every event, before anything else sees it: follows focus changes, map state and times.
    void Note(const xcb_generic_event_t& event);
    // window, one of ours, is now viewable: it takes or asks for the focus, now unless an
    // error box holds it, else once the box has gone.
    void Mapped(xcb_window_t window, bool now);
    // A press on window at time, while no error box is up; heeded with no window manager.
    void Pressed(xcb_window_t window, xcb_timestamp_t time);
    // The error box has gone: with no window manager, the focus goes back to the window.
    void BoxClosed();

  private:
    void Take(xcb_window_t window, xcb_timestamp_t time);
    void Ask(xcb_window_t window);
    void NoteInput(xcb_window_t window, xcb_timestamp_t time);
    [[nodiscard]] bool ManagerRuns();
    [[nodiscard]] xcb_atom_t AtomOf(xcb_intern_atom_cookie_t& cookie, xcb_atom_t& atom);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::optional<xcb_timestamp_t> launch_;
    xcb_intern_atom_cookie_t activeCookie_;
    xcb_intern_atom_cookie_t userTimeCookie_;
    xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
    xcb_atom_t userTime_ = XCB_ATOM_NONE;
    xcb_get_window_attributes_cookie_t rootCookie_{};
    bool rootAsked_ = false;
    bool managerRuns_ = false;
    xcb_window_t shown_ = XCB_NONE;   // our viewable window, which should have the focus
    xcb_window_t focused_ = XCB_NONE; // ours with the focus, or none
    xcb_timestamp_t lastInput_ = XCB_CURRENT_TIME; // of the last press or key on shown_
};

} // namespace forms::x11
