/*
 * Mirrors the X server's core keyboard in an xkbcommon state, so that a key code becomes a keysym
 * without a round trip. Start builds the context, keymap and state and then subscribes to XKB
 * events; Handle applies those events, rebuilding on a map change and updating masks on a state
 * change. The state pointer doubles as the started flag: while it is null, KeysymOf gives NoSymbol
 * and Handle declines every event.
 */
#include "forms/x11/Keyboard.h"

#include "forms/Exception.h"
#include "forms/x11/XcbXkb.h"
#include "forms/xcb/GenericEvent.h"
#include "forms/xkb/Context.h"

#include <xkbcommon/xkbcommon-x11.h>

namespace forms::x11 {

namespace {

// The fields every XKB event starts with.
struct TXkbEventHead {
    std::uint8_t response_type;
    // All XKB events share one response code; this byte tells them apart.
    std::uint8_t xkbType;
    std::uint16_t sequence;
    xcb_timestamp_t time;
    // At byte 8, after 1 + 1 + 2 + 4 bytes, whichever XKB event it is.
    std::uint8_t deviceID;
};

} // namespace

TKeyboard::TKeyboard(xcb_connection_t* connection) : connection_(connection) {}

void TKeyboard::Start() {
    // LoadKeymap sets the state last, so a Start that threw can be tried again.
    if (state_) {
        return;
    }
    context_ = xkb::NewQuietContext();
    // The setup also stores the response code the server gave XKB events in eventBase_, which
    // Handle compares against.
    if (!context_ || xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                                 XKB_X11_MIN_MINOR_XKB_VERSION,
                                                 XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr,
                                                 nullptr, &eventBase_, nullptr) == 0) {
        Fail("the X server has no usable keyboard extension (XKB)");
    }
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
    if (device_ < 0) {
        Fail("the X server reports no core keyboard");
    }
    if (!LoadKeymap()) {
        Fail("cannot read the keyboard map from the X server");
    }
    SelectEvents();
}

void TKeyboard::Fail(const char* what) const {
    // A server that went away while we asked is a lost connection, whatever failed first.
    if (xcb_connection_has_error(connection_) != 0) {
        throw EWindowSystemError("lost the connection to the X server");
    }
    throw EWindowSystemError(what);
}

// Both objects are built in locals and stored only once both exist, so a failure leaves the
// members untouched. The new state is read from the device, which carries held modifiers and the
// current layout across a reload.
bool TKeyboard::LoadKeymap() {
    xkb::TXkbPtr<xkb_keymap> keymap(xkb_x11_keymap_new_from_device(
        context_.get(), connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return false;
    }
    xkb::TXkbPtr<xkb_state> state(
        xkb_x11_state_new_from_device(keymap.get(), connection_, device_));
    if (!state) {
        return false;
    }
    keymap_ = std::move(keymap);
    state_ = std::move(state);
    return true;
}

void TKeyboard::SelectEvents() const {
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t mapParts =
        XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
        XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
        XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    // Exactly the six components that Handle passes to xkb_state_update_mask.
    constexpr std::uint16_t stateParts =
        XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
        XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
        XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    // In each pair the first mask names the bits to change and the second their new values; equal
    // masks switch all of them on.
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = stateParts;
    details.stateDetails = stateParts;
    // Nothing selected wholesale: with all of StateNotify's details, every mouse button press
    // and release (the pointer buttons are part of the state) would wake the program twice.
    xcb_xkb_select_events_aux(connection_, static_cast<xcb_xkb_device_spec_t>(device_), events, 0,
                              0, mapParts, mapParts, &details);
}

std::uint32_t TKeyboard::KeysymOf(xcb_keycode_t keycode) const {
    return state_ ? xkb_state_key_get_one_sym(state_.get(), keycode) : XKB_KEY_NoSymbol;
}

bool TKeyboard::Handle(const xcb_generic_event_t& event) {
    if (!state_ || xcb::ResponseTypeOf(event) != eventBase_) {
        return false;
    }
    const auto& head = xcb::As<TXkbEventHead>(event);
    // Another device's event is still an XKB event, so it counts as taken but changes nothing.
    if (head.deviceID != device_) {
        return true;
    }
    switch (head.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
        (void)LoadKeymap(); // a map that cannot be read leaves the old one in force
        break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto& s = xcb::As<xcb_xkb_state_notify_event_t>(event);
        // The masks replace the old ones rather than add to them. The server's group offsets are
        // signed: a base of -1 becomes 4294967295, and adding a locked group of 1 wraps to 0.
        xkb_state_update_mask(state_.get(), s.baseMods, s.latchedMods, s.lockedMods,
                              static_cast<xkb_layout_index_t>(s.baseGroup),
                              static_cast<xkb_layout_index_t>(s.latchedGroup), s.lockedGroup);
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace forms::x11
