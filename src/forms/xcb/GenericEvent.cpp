/*
 * Picks the window out of an event by its type, since the event structs do not all keep it in the
 * same place.
 */
#include "forms/xcb/GenericEvent.h"

namespace forms::xcb {

xcb_window_t EventWindow(const xcb_generic_event_t& event) {
    switch (ResponseTypeOf(event)) {
    case XCB_EXPOSE:
        return As<xcb_expose_event_t>(event).window;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        // Press and release share one struct, whose event field is the window the event was
        // reported to.
        return As<xcb_key_press_event_t>(event).event;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        return As<xcb_button_press_event_t>(event).event;
    case XCB_CLIENT_MESSAGE:
        return As<xcb_client_message_event_t>(event).window;
    case XCB_CONFIGURE_NOTIFY:
        // The window that changed; the event field may name its parent instead.
        return As<xcb_configure_notify_event_t>(event).window;
    case XCB_MAP_NOTIFY:
        return As<xcb_map_notify_event_t>(event).window;
    case XCB_UNMAP_NOTIFY:
        return As<xcb_unmap_notify_event_t>(event).window;
    case XCB_DESTROY_NOTIFY:
        return As<xcb_destroy_notify_event_t>(event).window;
    default:
        return XCB_NONE;
    }
}

} // namespace forms::xcb
