/*
 * Times how long the X server takes to fill a screen-sized window, with and without the grid on
 * top. The rectangles are computed once; each draw then changes the background, clears the window,
 * adds the grid on every second turn and polls pixels until they show. Both kinds of time come
 * from the same window and loop, so that they can be subtracted from each other.
 */
#include "ServerGrid.h"

#include "oracle/Patterns.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace probe {

namespace {

// The protocol's rectangles have 16-bit fields, so a position must not exceed 32767.
xcb_rectangle_t Rect(int x, int y, int width, int height) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
            static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}

// The grid's frame and lines, from the tests' own rule: a column the screen's height for each
// vertical line, a row its width for each horizontal one.
std::vector<xcb_rectangle_t> GridRectangles(int w, int h) {
    std::vector<xcb_rectangle_t> rects;
    for (const int x : oracle::GridLines(w)) {
        rects.push_back(Rect(x, 0, 1, h));
    }
    for (const int y : oracle::GridLines(h)) {
        rects.push_back(Rect(0, y, w, 1));
    }
    return rects;
}

// A round trip: the reply comes only after the server has processed the requests sent before it.
// Its content is not used, only freed.
void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

TServerGridTimes DrawGridByServer(xcb_connection_t* c, const xcb_screen_t& screen,
                                  const TPixelReader& reader, const bench::TProbePoints& points,
                                  const xharness::PixelFormat& format, std::size_t draws) {
    // Override-redirect and on top, so that nothing else draws or is drawn meanwhile.
    const xcb_window_t window = xcb_generate_id(c);
    // In the order of the mask's bits, as X requires: back pixel 0, then override-redirect 1.
    const std::array<std::uint32_t, 2> values{0, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0,
                      static_cast<std::uint16_t>(points.Width),
                      static_cast<std::uint16_t>(points.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values.data());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
    Sync(c);
    const auto rects = GridRectangles(points.Width, points.Height);
    TServerGridTimes times;
    // 13 plain, 13 with grid, 14 plain, 14 with grid: every step changes a pixel looked at.
    for (std::size_t i = 0; i < draws; ++i) {
        const int index = i % 4 < 2 ? 13 : 14;
        const bool grid = i % 2 == 1;
        const std::uint32_t background = format.FromRgb(oracle::Background(index));
        const std::uint32_t line = format.FromRgb(oracle::GridRgb(index));
        bench::TLook look = bench::PatternLook(index, points, format);
        // Relies on PatternLook putting the background's check first.
        if (!grid) {
            look.Checks.resize(1); // the background alone
        }
        // The clock starts before the requests are queued, so preparing and sending them is part
        // of the time.
        const auto start = TPixelReader::TClock::now();
        xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &background);
        // Setting the background changes no pixel by itself; the clear paints it. A width and
        // height of 0 reach to the window's edges.
        xcb_clear_area(c, 0, window, 0, 0, 0, 0);
        if (grid) {
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &line);
            xcb_poly_fill_rectangle(c, window, gc, static_cast<std::uint32_t>(rects.size()),
                                    rects.data());
        }
        xcb_flush(c);
        const auto shown = reader.WaitFor(look, std::chrono::milliseconds(10000));
        (grid ? times.FillAndGrid : times.Fill)
            .push_back(std::chrono::duration<double, std::milli>(shown - start).count());
    }
    xcb_free_gc(c, gc);
    xcb_destroy_window(c, window);
    Sync(c);
    return times;
}

} // namespace probe
