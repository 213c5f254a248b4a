/*
 * Sends pointer and keyboard events to the X server through XTest. The public calls end in Fake,
 * which sends and flushes one event; keys first go through KeycodeOf, since XTest takes keycodes,
 * not keysyms.
 */
#include "xharness/Input.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <xcb/xtest.h>

namespace xharness {

Input::Input(Connection& connection) : connection_(connection) {
    auto* reply = xcb_test_get_version_reply(
        connection_.Raw(), xcb_test_get_version(connection_.Raw(), 2, 2), nullptr);
    if (reply == nullptr) {
        throw std::runtime_error("the X server has no XTest extension");
    }
    std::free(reply);
}

void Input::Fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
    // The time XCB_CURRENT_TIME asks for no delay. The server reads x and y only for motion, where
    // detail 0 makes them absolute positions on the root.
    xcb_test_fake_input(connection_.Raw(), type, detail, XCB_CURRENT_TIME, connection_.Root(),
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_flush(connection_.Raw());
}

void Input::MovePointer(int x, int y) {
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    connection_.Sync();
}

void Input::ButtonDown(int button) {
    Fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
}
void Input::ButtonUp(int button) {
    Fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
}

void Input::Click(int button) {
    ButtonDown(button);
    ButtonUp(button);
}

// Reads the mapping afresh on each call, so a changed layout is seen. Only the keycode is
// returned, not the column, so a keysym found just in a shifted column needs its modifier held by
// the caller.
xcb_keycode_t Input::KeycodeOf(std::uint32_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_.Raw());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        connection_.Raw(),
        xcb_get_keyboard_mapping(connection_.Raw(), setup->min_keycode,
                                 static_cast<std::uint8_t>(count)),
        nullptr);
    if (reply == nullptr) {
        throw std::runtime_error("cannot read the keyboard mapping");
    }
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> owner(reply,
                                                                                        &std::free);
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    // The unshifted column first, so that a letter is typed as itself.
    for (int column = 0; column < perCode; ++column) {
        for (int code = 0; code < count; ++code) {
            // The table is flat, perCode entries for each key. With min_keycode 8 and perCode 7,
            // code 30 in column 0 is entry 210 and gives keycode 38.
            if (syms[code * perCode + column] == keysym) {
                return static_cast<xcb_keycode_t>(setup->min_keycode + code);
            }
        }
    }
    throw std::runtime_error("no key for keysym " + std::to_string(keysym));
}

void Input::KeyDown(std::uint32_t keysym) {
    Fake(XCB_KEY_PRESS, KeycodeOf(keysym));
}
void Input::KeyUp(std::uint32_t keysym) {
    Fake(XCB_KEY_RELEASE, KeycodeOf(keysym));
}

void Input::Tap(std::uint32_t keysym) {
    KeyDown(keysym);
    KeyUp(keysym);
}

} // namespace xharness
