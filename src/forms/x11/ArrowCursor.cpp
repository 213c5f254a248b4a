#include "forms/x11/ArrowCursor.h"

#include "forms/cursor/CursorSettings.h"
#include "forms/cursor/CursorTheme.h"
#include "forms/xcb/Reply.h"

#include <string_view>
#include <xcb/render.h>
#include <xcb/xcb_cursor.h>
#include <xcb/xcb_renderutil.h>

namespace forms::x11 {

namespace {

constexpr const char* ArrowName = "left_ptr";
// The cursor font's left_ptr glyph; its mask is the next glyph (X11/cursorfont.h).
constexpr std::uint16_t LeftPtrGlyph = 68;

// An image turned into a cursor through RENDER, as the Xcursor libraries do it.
[[nodiscard]] xcb_cursor_t RenderCursor(xcb_connection_t* c, const xcb_screen_t& screen,
                                        const cursor::TCursorImage& image) {
    const xcb::TReply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    const xcb_render_pictforminfo_t* argb =
        formats ? xcb_render_util_find_standard_format(formats.get(), XCB_PICT_STANDARD_ARGB_32)
                : nullptr;
    if (argb == nullptr) {
        return XCB_CURSOR_NONE;
    }
    const auto width = static_cast<std::uint16_t>(image.Width);
    const auto height = static_cast<std::uint16_t>(image.Height);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 32, pixmap, screen.root, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // The server takes the image as bytes.
    const auto* bytes =
        reinterpret_cast<const std::uint8_t*>(image.Pixels.data()); // NOLINT(*-reinterpret-cast)
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, height, 0, 0, 0, 32,
                  static_cast<std::uint32_t>(image.Pixels.size() * sizeof(std::uint32_t)), bytes);
    const xcb_render_picture_t picture = xcb_generate_id(c);
    xcb_render_create_picture(c, picture, pixmap, argb->id, 0, nullptr);
    const xcb_cursor_t cursor = xcb_generate_id(c);
    xcb_render_create_cursor(c, cursor, picture, static_cast<std::uint16_t>(image.HotX),
                             static_cast<std::uint16_t>(image.HotY));
    xcb_render_free_picture(c, picture);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    return cursor;
}

// XCURSOR_THEME names a theme for this process alone, which the cursor library does not read.
[[nodiscard]] xcb_cursor_t EnvironmentThemeArrow(xcb_connection_t* c, const xcb_screen_t& screen) {
    const auto settings = cursor::CursorSettingsFromEnvironment();
    if (!settings.Theme || settings.Theme->empty()) {
        return XCB_CURSOR_NONE;
    }
    const auto image = cursor::LoadThemeCursor(*settings.Theme, ArrowName,
                                               static_cast<std::uint32_t>(settings.Size));
    return image ? RenderCursor(c, screen, *image) : xcb_cursor_t{XCB_CURSOR_NONE};
}

// The library takes the screen by a pointer to non-const, so it gets the setup's own.
[[nodiscard]] xcb_screen_t* SetupScreen(xcb_connection_t* c, xcb_window_t root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem > 0; xcb_screen_next(&it)) {
        if (it.data->root == root) {
            return it.data;
        }
    }
    return nullptr;
}

// The display's theme (Xcursor.theme, Xcursor.size, XCURSOR_SIZE); the library itself falls
// back to the cursor font.
[[nodiscard]] xcb_cursor_t ResourceThemeArrow(xcb_connection_t* c, const xcb_screen_t& screen) {
    xcb_screen_t* own = SetupScreen(c, screen.root);
    xcb_cursor_context_t* context = nullptr;
    if (own == nullptr || xcb_cursor_context_new(c, own, &context) < 0) {
        return XCB_CURSOR_NONE;
    }
    const xcb_cursor_t cursor = xcb_cursor_load_cursor(context, ArrowName);
    xcb_cursor_context_free(context);
    return cursor;
}

[[nodiscard]] xcb_cursor_t FontArrow(xcb_connection_t* c) {
    constexpr std::string_view name = "cursor";
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, static_cast<std::uint16_t>(name.size()), name.data());
    const xcb_cursor_t cursor = xcb_generate_id(c);
    constexpr std::uint16_t Full = 0xFFFF;
    xcb_create_glyph_cursor(c, cursor, font, font, LeftPtrGlyph, LeftPtrGlyph + 1, 0, 0, 0, Full,
                            Full, Full);
    xcb_close_font(c, font);
    return cursor;
}

} // namespace

void SetArrowCursor(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_window_t window) {
    xcb_cursor_t cursor = EnvironmentThemeArrow(connection, screen);
    if (cursor == XCB_CURSOR_NONE) {
        cursor = ResourceThemeArrow(connection, screen);
    }
    if (cursor == XCB_CURSOR_NONE) {
        cursor = FontArrow(connection);
    }
    xcb_change_window_attributes(connection, window, XCB_CW_CURSOR, &cursor);
    // The window keeps its own reference; ours is not needed again.
    xcb_free_cursor(connection, cursor);
}

} // namespace forms::x11
