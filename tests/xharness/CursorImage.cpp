/*
 * Reads the pointer image from the X server through XFixes and turns it into a value that owns its
 * pixels. CurrentCursor announces a version through HasXFixes before asking for the image, and a
 * null reply at either step gives nothing instead of a throw.
 */
#include "xharness/CursorImage.h"

#include <cstdlib>
#include <memory>
#include <xcb/xfixes.h>

namespace xharness {

namespace {

// XCB hands replies over as malloc memory, so they are released with free, not delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// XFixes answers only clients that have told it their version.
bool HasXFixes(xcb_connection_t* c) {
    const Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr), &std::free);
    return version != nullptr;
}

} // namespace

std::string CursorImage::Describe() const {
    return std::to_string(Width) + "x" + std::to_string(Height) + ", hot spot " +
           std::to_string(HotX) + "," + std::to_string(HotY);
}

std::optional<CursorImage> CurrentCursor(const Connection& connection) {
    auto* c = connection.Raw();
    if (!HasXFixes(c)) {
        return std::nullopt;
    }
    const Reply<xcb_xfixes_get_cursor_image_reply_t> reply(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr), &std::free);
    if (!reply) {
        return std::nullopt;
    }
    CursorImage image;
    image.Width = reply->width;
    image.Height = reply->height;
    image.HotX = reply->xhot;
    image.HotY = reply->yhot;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    // The pixels lie inside the reply block, so they are copied out before reply frees it.
    image.Pixels.assign(pixels,
                        pixels + xcb_xfixes_get_cursor_image_cursor_image_length(reply.get()));
    return image;
}

} // namespace xharness
