/*
 * Plays the desktop's side of a launch over X. A launcher window takes the focus, a key typed into
 * it supplies a server time, and Begin broadcasts a startup sequence whose ID carries that time.
 * TakeFocus has to come before TypeKey, because the key goes to the focused window, and Begin
 * takes the time TypeKey returned. SendXMessage cuts a text into client messages for the root, and
 * ParseXMessage splits such a text into its type and keys.
 */
#include "Launcher.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace startup_e2e {

using kit::Expect;

Launcher::Launcher(xharness::Desktop& desktop)
    : desktop_(desktop), events_(desktop.Server().Display()) {
    auto* c = events_.Raw();
    window_ = xcb_generate_id(c);
    // The values follow the order of the mask bits, back pixel before event mask. Selecting key
    // presses here is what lets TypeKey read them on this connection.
    const std::array<std::uint32_t, 2> values{events_.Screen()->white_pixel,
                                              XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, events_.Root(), 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());
    const std::string name = "launcher";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(name.size()), name.data());
    xcb_map_window(c, window_);
    events_.Sync();
    // Setting the input focus to a window that is not viewable is an X error, so TakeFocus relies
    // on this wait.
    Expect(xharness::WaitUntil([&] { return events_.IsViewable(window_); }, kit::StateBound),
           "the launcher's window never became viewable");
}

Launcher::~Launcher() {
    xcb_destroy_window(events_.Raw(), window_);
    events_.Sync();
}

void Launcher::TakeFocus() {
    // The centre of the 200x100 window as it was created at 0, 0.
    desktop_.Pointer().MovePointer(100, 50);
    xcb_set_input_focus(events_.Raw(), XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
    events_.Sync();
    Expect(xharness::WaitUntil([&] { return events_.InputFocus() == window_; }, kit::StateBound),
           "the launcher's window did not get the focus");
}

xcb_timestamp_t Launcher::TypeKey() {
    desktop_.Keyboard().Tap(XK_space);
    std::optional<xcb_timestamp_t> time;
    Expect(xharness::WaitUntil(
               [&] {
                   // Empties the queue on each poll: other events are freed and dropped, and if
                   // several key presses are waiting, the last one gives the time.
                   while (xcb_generic_event_t* event = xcb_poll_for_event(events_.Raw())) {
                       const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(
                           event, &std::free);
                       // The top bit marks an event made with SendEvent; masking it off leaves the
                       // plain event type.
                       if ((event->response_type & 0x7FU) == XCB_KEY_PRESS) {
                           time = reinterpret_cast<xcb_key_press_event_t*>(event)->time;
                       }
                   }
                   return time.has_value();
               },
               kit::StateBound),
           "the key typed into the launcher never reached it");
    xcb_change_property(events_.Raw(), XCB_PROP_MODE_REPLACE, window_,
                        events_.Atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1, &*time);
    events_.Sync();
    return *time;
}

std::string Launcher::Begin(xcb_timestamp_t time) {
    // The process ID and the counter keep the IDs of separate launches apart. With process 412, a
    // second launch and time 5000, the ID is "veskora-e2e-412-2_TIME5000".
    std::string id = "veskora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++launches_) +
                     "_TIME" + std::to_string(time);
    SendXMessage(events_, "new: ID=" + id + " NAME=Veskora SCREEN=0 BIN=veskora");
    return id;
}

void SendXMessage(xharness::Connection& x, const std::string& text) {
    auto* c = x.Raw();
    const xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, x.Root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 8;
    // The same window stands in all pieces of one text, which lets a receiver put them together.
    message.window = sender;
    message.type = x.Atom("_NET_STARTUP_INFO_BEGIN");
    // The NUL tells the receiver where the text ends. It counts towards the pieces: 19 characters
    // fit one message, while 20 need a second that holds just the NUL.
    const std::string withNul = text + '\0';
    for (std::size_t at = 0; at < withNul.size(); at += 20) {
        // Without this, a short last piece would be followed by bytes of the piece before it.
        std::memset(message.data.data8, 0, 20);
        const std::string piece = withNul.substr(at, 20);
        std::memcpy(message.data.data8, piece.data(), piece.size());
        xcb_send_event(c, 0, x.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&message));
        // The first piece alone carries the BEGIN type; the rest are continuations.
        message.type = x.Atom("_NET_STARTUP_INFO");
    }
    xcb_destroy_window(c, sender);
    x.Sync();
}

std::optional<XMessage> ParseXMessage(const std::string& message) {
    const auto colon = message.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    XMessage parsed{message.substr(0, colon), {}};
    std::size_t at = colon + 1;
    for (;;) {
        while (at < message.size() && message[at] == ' ') {
            ++at;
        }
        if (at >= message.size()) {
            return parsed;
        }
        const auto equals = message.find('=', at);
        if (equals == std::string::npos) {
            return std::nullopt;
        }
        const std::string key = message.substr(at, equals - at);
        std::string value;
        bool quoted = false;
        bool escaped = false;
        for (at = equals + 1; at < message.size(); ++at) {
            const char c = message[at];
            if (escaped) {
                value.push_back(c);
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ' ' && !quoted) {
                break;
            } else {
                value.push_back(c);
            }
        }
        // The text ran out inside quotes or straight after a backslash.
        if (quoted || escaped) {
            return std::nullopt;
        }
        // A key that occurs twice keeps its last value.
        parsed.Keys[key] = value;
    }
}

} // namespace startup_e2e
