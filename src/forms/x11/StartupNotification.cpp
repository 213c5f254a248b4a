/*
 * Tells the launcher and window manager which launch a window belongs to, then broadcasts the end
 * of that launch. The constructor sends its atom requests without waiting, and Atom collects each
 * reply at first use. An empty id_ is the shared off switch: Name and Complete then do nothing, so
 * Name has to run before Complete, which clears it.
 */
#include "forms/x11/StartupNotification.h"

#include "forms/posix/TakeEnvironment.h"
#include "forms/x11/StartupMessage.h"
#include "forms/xcb/GenericEvent.h"
#include "forms/xcb/Reply.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace forms::x11 {

namespace {

constexpr const char* IdVariable = "DESKTOP_STARTUP_ID";

} // namespace

// launchTime_ is parsed from id_, so id_ must stay declared before it in the class.
TStartupNotification::TStartupNotification(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root), id_(posix::TakeEnvironment(IdVariable)),
      launchTime_(LaunchTimeOf(id_)) {
    if (id_.empty()) {
        return;
    }
    // Asked now, read when first needed: no round trip of its own before the first frame.
    constexpr std::array<std::string_view, AtomCount> names{
        "_NET_STARTUP_ID", "UTF8_STRING", "_NET_WM_USER_TIME", "_NET_STARTUP_INFO_BEGIN",
        "_NET_STARTUP_INFO"};
    // The index doubles as the TAtom value, so names must keep the enum's order.
    for (std::size_t i = 0; i < names.size(); ++i) {
        cookies_.at(i) = xcb_intern_atom(
            connection_, 0, static_cast<std::uint16_t>(names.at(i).size()), names.at(i).data());
        pending_.at(i) = true;
    }
}

TStartupNotification::~TStartupNotification() {
    // Cookies never read would leave their replies queued in the connection for nothing.
    for (std::size_t i = 0; i < cookies_.size(); ++i) {
        if (pending_.at(i)) {
            xcb_discard_reply(connection_, cookies_.at(i).sequence);
        }
    }
}

// Blocks for the reply on the first call only. The pending mark goes first because a cookie's
// reply can be taken once; a failed one leaves XCB_ATOM_NONE for good.
xcb_atom_t TStartupNotification::Atom(TAtom atom) {
    auto& known = atoms_.at(atom);
    if (pending_.at(atom)) {
        pending_.at(atom) = false;
        const xcb::TReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, cookies_.at(atom), nullptr));
        known = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return known;
}

void TStartupNotification::Name(xcb_window_t window) {
    if (id_.empty()) {
        return;
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(StartupId),
                        Atom(Utf8String), 8, static_cast<std::uint32_t>(id_.size()), id_.data());
    if (launchTime_) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(UserTime),
                            XCB_ATOM_CARDINAL, 32, 1, &*launchTime_);
    }
}

// An X message: client messages of 8-bit format to the root, each naming a window made only
// to tell this message's pieces from those of other senders.
void TStartupNotification::Complete() {
    if (id_.empty()) {
        return;
    }
    const xcb_atom_t begin = Atom(InfoBegin);
    const xcb_atom_t more = Atom(Info);
    // Without both atoms no message can be sent; clearing the ID keeps later calls from trying
    // again.
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) {
        id_.clear();
        return;
    }
    const xcb_window_t sender = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, sender, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 8;
    message.window = sender;
    message.type = begin;
    // A plain 10-character ID gives 23 characters and a NUL, 24 bytes: one piece sent as begin, a
    // second as more.
    for (const auto& chunk : MessageChunks(RemoveMessage(id_))) {
        std::copy(chunk.begin(), chunk.end(), std::begin(message.data.data8));
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       xcb::SentBytes(message).data());
        message.type = more;
    }
    // The server handles requests in order, so the pieces are sent before their window goes.
    xcb_destroy_window(connection_, sender);
    id_.clear();
}

} // namespace forms::x11
