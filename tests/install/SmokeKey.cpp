// Test helper for the installed program's smoke run: waits until a viewable top-level window of
// class "veskora" is on the display named by DISPLAY, then presses and releases Shift through
// XTest, as a user would. Exits 0 once the key went out, 1 when no such window showed in time.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// xcb hands out replies allocated with malloc, so they must go back through free and not delete.
template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

// Takes over the reply. Null is allowed and stands for a failed request; free is not called for
// it.
template <class T> TReply<T> Own(T* reply) {
    return TReply<T>(reply, &std::free);
}

// WM_CLASS is "instance\0class\0"; the instance name is what the desktop file matches.
bool HasInstanceName(xcb_connection_t* connection, xcb_window_t window, std::string_view name) {
    // The length 64 counts 4-byte units, so up to 256 bytes of the property are fetched. With
    // nullptr as the last argument an X error is dropped and shows only as a null reply.
    const auto reply = Own(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr));
    if (!reply) {
        return false;
    }
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    // strnlen stops at the first NUL, which leaves the instance name alone, and never reads past
    // the value. A window without WM_CLASS gives length 0 and so an empty name.
    return std::string_view(text, strnlen(text, length)) == name;
}

// Viewable means that the window and all its ancestors are mapped. A window destroyed since the
// tree was read gives a null reply and counts as not shown.
bool IsViewable(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = Own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Looks one level deep, at the root's direct children, and asks the server afresh on each call, so
// main can poll it.
bool ProgramWindowShown(xcb_connection_t* connection, xcb_window_t root) {
    const auto tree =
        Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) {
        return false;
    }
    // This points into the reply held by tree, which must outlive the loop.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (HasInstanceName(connection, children[i], "veskora") &&
            IsViewable(connection, children[i])) {
            return true;
        }
    }
    return false;
}

xcb_keycode_t ShiftKeycode(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // X keycodes lie within 8 to 255, so the count is at most 248 and fits the byte the request
    // takes.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const auto map = Own(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    const std::uint32_t shiftL = 0xffe1;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perKey = map->keysyms_per_keycode;
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(map.get()); ++i) {
        if (syms[i] == shiftL) {
            // The keysyms lie in one flat list, perKey for each keycode: with min_keycode 8 and
            // perKey 7, index 294 is keycode 8 + 42 = 50.
            return static_cast<xcb_keycode_t>(setup->min_keycode + i / perKey);
        }
    }
    // No key has code 0, so main can take it as "not found".
    return 0;
}

void Press(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t key) {
    // The release must follow the press, or Shift would stay held down on the display.
    for (const int type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_test_fake_input(connection, static_cast<std::uint8_t>(type), key, XCB_CURRENT_TIME,
                            root, 0, 0, 0);
    }
    // A round trip: the server has taken both events before the connection closes.
    (void)Own(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

int main() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect does not return null on failure; the error has to be asked for.
    if (xcb_connection_has_error(connection) != 0) {
        std::cerr << "smoke-key: cannot connect to the display\n";
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The steady clock keeps the 20 s bound true even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ProgramWindowShown(connection, root)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::cerr << "smoke-key: no viewable veskora window within 20 s\n";
            xcb_disconnect(connection);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const xcb_keycode_t shift = ShiftKeycode(connection);
    if (shift == 0) {
        std::cerr << "smoke-key: the keyboard map has no Shift_L\n";
    } else {
        Press(connection, root, shift);
    }
    xcb_disconnect(connection);
    return shift != 0 ? 0 : 1;
}
