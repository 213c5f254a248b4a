#include "forms/x11/Focus.h"

#include "forms/xcb/GenericEvent.h"
#include "forms/xcb/Reply.h"

#include <cstdint>
#include <string_view>

namespace forms::x11 {

namespace {

constexpr std::string_view ActiveWindowName = "_NET_ACTIVE_WINDOW";
constexpr std::string_view UserTimeName = "_NET_WM_USER_TIME";
// In _NET_ACTIVE_WINDOW: the request comes from an application, not a pager.
constexpr std::uint32_t FromApplication = 1;

// A change made by a grab leaves the focus where it was.
[[nodiscard]] bool ByGrab(std::uint8_t mode) {
    return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
}

[[nodiscard]] xcb_intern_atom_cookie_t Intern(xcb_connection_t* connection, std::string_view name) {
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

} // namespace

std::optional<xcb_timestamp_t> ActivationTime(std::optional<xcb_timestamp_t> launch,
                                              xcb_timestamp_t lastInput) {
    if (!launch || *launch == XCB_CURRENT_TIME) {
        return lastInput != XCB_CURRENT_TIME ? std::optional{lastInput} : std::nullopt;
    }
    if (lastInput == XCB_CURRENT_TIME) {
        return launch;
    }
    return static_cast<std::int32_t>(lastInput - *launch) > 0 ? lastInput : *launch;
}

TFocus::TFocus(xcb_connection_t* connection, xcb_window_t root,
               std::optional<xcb_timestamp_t> launch)
    : connection_(connection), root_(root), launch_(launch),
      activeCookie_(Intern(connection, ActiveWindowName)),
      userTimeCookie_(Intern(connection, UserTimeName)) {}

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
        const xcb::TReply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(connection_, rootCookie_, nullptr));
        managerRuns_ =
            reply && (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    }
    return managerRuns_;
}

xcb_atom_t TFocus::AtomOf(xcb_intern_atom_cookie_t& cookie, xcb_atom_t& atom) {
    if (cookie.sequence != 0) {
        const xcb::TReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, cookie, nullptr));
        atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        cookie.sequence = 0;
    }
    return atom;
}

void TFocus::Note(const xcb_generic_event_t& event) {
    switch (xcb::ResponseTypeOf(event)) {
    case XCB_KEY_PRESS:
    case XCB_BUTTON_PRESS: {
        const auto& press = xcb::As<xcb_button_press_event_t>(event);
        NoteInput(press.event, press.time);
        break;
    }
    case XCB_FOCUS_IN:
        if (const auto& in = xcb::As<xcb_focus_in_event_t>(event); !ByGrab(in.mode)) {
            focused_ = in.event;
        }
        break;
    case XCB_FOCUS_OUT:
        if (const auto& out = xcb::As<xcb_focus_out_event_t>(event);
            !ByGrab(out.mode) && out.event == focused_) {
            focused_ = XCB_NONE;
        }
        break;
    case XCB_UNMAP_NOTIFY:
        if (xcb::As<xcb_unmap_notify_event_t>(event).window == shown_) {
            shown_ = XCB_NONE;
        }
        break;
    default:
        break;
    }
}

// The window manager weighs a new window's claim to the focus against the user's last action
// in the window that has it; ours is kept up to date as it asks (_NET_WM_USER_TIME).
void TFocus::NoteInput(xcb_window_t window, xcb_timestamp_t time) {
    if (window != shown_ || time == XCB_CURRENT_TIME) {
        return;
    }
    lastInput_ = time;
    if (ManagerRuns() && AtomOf(userTimeCookie_, userTime_) != XCB_ATOM_NONE) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, userTime_,
                            XCB_ATOM_CARDINAL, 32, 1, &time);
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
// event gave one.
void TFocus::Take(xcb_window_t window, xcb_timestamp_t time) {
    if (!ManagerRuns()) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, time);
        return;
    }
    Ask(window);
}

// A window manager is asked only with the time of a real user action, never one of our own
// making: a fresh time would override a setting not to focus new windows (openbox
// focusNew=no, xfwm4 focus_new=false), and that setting is the user's own choice, kept also
// for a full-screen test. With the launch's time the manager weighs the click or key that
// started us against what the user did since; with no time at all nothing is asked, its rule
// for new windows decides, and where that never focuses them one click on the pattern does.
void TFocus::Ask(xcb_window_t window) {
    const auto time = ActivationTime(launch_, lastInput_);
    if (!time || AtomOf(activeCookie_, activeWindow_) == XCB_ATOM_NONE) {
        return;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = activeWindow_;
    request.data.data32[0] = FromApplication;
    request.data.data32[1] = *time;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   xcb::SentBytes(request).data());
}

} // namespace forms::x11
