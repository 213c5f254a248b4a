#include "forms/x11/Focus.h"

#include "forms/x11/GenericEvent.h"
#include "forms/x11/Reply.h"

#include <string_view>

namespace forms::x11 {

namespace {

constexpr std::string_view ActiveWindowName = "_NET_ACTIVE_WINDOW";
// In _NET_ACTIVE_WINDOW: the request comes from an application, not a pager.
constexpr std::uint32_t FromApplication = 1;

// A change made by a grab leaves the focus where it was.
[[nodiscard]] bool ByGrab(std::uint8_t mode) {
    return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
}

} // namespace

TFocus::TFocus(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root),
      atomCookie_(xcb_intern_atom(connection, 0,
                                  static_cast<std::uint16_t>(ActiveWindowName.size()),
                                  ActiveWindowName.data())) {}

void TFocus::Mapping() {
    if (!rootAsked_) {
        rootCookie_ = xcb_get_window_attributes(connection_, root_);
        rootAsked_ = true;
    }
}

// A window manager is the one client that redirects the root's structure requests.
bool TFocus::ManagerRuns() {
    if (rootAsked_) {
        rootAsked_ = false;
        const TReply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(connection_, rootCookie_, nullptr));
        managerRuns_ =
            reply && (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    }
    return managerRuns_;
}

xcb_atom_t TFocus::ActiveWindowAtom() {
    if (!atomRead_) {
        atomRead_ = true;
        const TReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, atomCookie_, nullptr));
        activeWindow_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return activeWindow_;
}

void TFocus::Note(const xcb_generic_event_t& event) {
    switch (ResponseTypeOf(event)) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        lastTime_ = As<xcb_button_press_event_t>(event).time;
        break;
    case XCB_PROPERTY_NOTIFY:
        lastTime_ = As<xcb_property_notify_event_t>(event).time;
        break;
    case XCB_FOCUS_IN:
        if (const auto& in = As<xcb_focus_in_event_t>(event); !ByGrab(in.mode)) {
            focused_ = in.event;
        }
        break;
    case XCB_FOCUS_OUT:
        if (const auto& out = As<xcb_focus_out_event_t>(event);
            !ByGrab(out.mode) && out.event == focused_) {
            focused_ = XCB_NONE;
        }
        break;
    case XCB_UNMAP_NOTIFY:
        if (As<xcb_unmap_notify_event_t>(event).window == shown_) {
            shown_ = XCB_NONE;
        }
        break;
    default:
        break;
    }
}

void TFocus::Mapped(xcb_window_t window, bool now) {
    shown_ = window;
    if (now) {
        Take(window, XCB_CURRENT_TIME);
    }
}

void TFocus::Pressed(xcb_window_t window, xcb_timestamp_t time) {
    if (window == shown_ && focused_ != window && !ManagerRuns()) {
        Take(window, time);
    }
}

void TFocus::BoxClosed() {
    if (shown_ != XCB_NONE && !ManagerRuns()) {
        Take(shown_, XCB_CURRENT_TIME);
    }
}

// Without a window manager there is no one to race, so "now" is the right time when no
// event gave one; a window manager is given the last time we know, as it asks for.
void TFocus::Take(xcb_window_t window, xcb_timestamp_t time) {
    if (!ManagerRuns()) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, time);
        return;
    }
    if (ActiveWindowAtom() == XCB_ATOM_NONE) {
        return;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = activeWindow_;
    request.data.data32[0] = FromApplication;
    request.data.data32[1] = time != XCB_CURRENT_TIME ? time : lastTime_;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
}

} // namespace forms::x11
