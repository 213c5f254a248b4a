// The floor an X client can reach: one window the size of the screen whose background the
// server fills, toggled between blue and red on every button press. Nothing else, so that
// what it costs is the server's share of every figure Veskora is measured by.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// One 8-bit channel placed into a visual's mask, scaled to the mask's width.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> static_cast<unsigned>(shift);
    return ((value * max + 127U) / 255U) << static_cast<unsigned>(shift);
}

const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem != 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

std::uint32_t Pixel(const xcb_visualtype_t& visual, std::uint32_t r, std::uint32_t g,
                    std::uint32_t b) {
    return Channel(r, visual.red_mask) | Channel(g, visual.green_mask) |
           Channel(b, visual.blue_mask);
}

} // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_visualtype_t* visual = RootVisual(*screen);
    if (visual == nullptr) {
        return 1;
    }
    const std::uint32_t colours[2] = {Pixel(*visual, 0, 0, 255), Pixel(*visual, 255, 0, 0)};
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[2] = {colours[0], XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, screen->root_depth, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, window);
    xcb_flush(c);
    unsigned shown = 0;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7FU) == XCB_BUTTON_PRESS) {
            shown ^= 1U;
            xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &colours[shown]);
            xcb_clear_area(c, 0, window, 0, 0, 0, 0);
            xcb_flush(c);
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
