/*
 * Compares pixels of the root window with the raw values a look expects, and polls until all of
 * them match. WaitFor calls Shows over and over, so the moment it returns is when the matching
 * replies were in hand, slightly later than the drawing itself.
 */
#include "PixelReader.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace probe {

TPixelReader::TPixelReader(xcb_connection_t* connection, xcb_window_t root, std::uint32_t usedBits)
    : connection_(connection), root_(root), usedBits_(usedBits) {}

bool TPixelReader::Shows(const bench::TLook& look) const {
    std::vector<xcb_get_image_cookie_t> cookies;
    cookies.reserve(look.Checks.size());
    for (const auto& check : look.Checks) {
        cookies.push_back(xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                                        static_cast<std::int16_t>(check.X),
                                        static_cast<std::int16_t>(check.Y), 1, 1, ~0U));
    }
    bool all = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookies[i], nullptr);
        if (reply == nullptr) {
            throw std::runtime_error("GetImage failed: the X server went away");
        }
        std::uint32_t pixel = 0;
        // A reply shorter than one 32-bit pixel leaves the value at 0.
        if (xcb_get_image_data_length(reply) >= 4) {
            std::memcpy(&pixel, xcb_get_image_data(reply), sizeof pixel);
        }
        std::free(reply);
        // The loop goes on after a mismatch, because each reply has to be fetched and freed.
        all = all && (pixel & usedBits_) == look.Checks[i].Raw;
    }
    return all;
}

TPixelReader::TClock::time_point TPixelReader::WaitFor(const bench::TLook& look,
                                                       std::chrono::milliseconds timeout) const {
    const auto deadline = TClock::now() + timeout;
    for (;;) {
        const bool shown = Shows(look);
        // Taken after the check, so a look found by the last read still counts, even past the
        // deadline.
        const auto now = TClock::now();
        if (shown) {
            return now;
        }
        if (now >= deadline) {
            throw std::runtime_error("the screen did not show " + look.Name + " within " +
                                     std::to_string(timeout.count()) + " ms");
        }
    }
}

} // namespace probe
