/*
 * Asks KWin for the active screen over D-Bus and turns the raw bytes into an xharness::Image. The
 * reply carries only the width, height, stride and format; the pixels come through a pipe whose
 * write end travels with the call. Capture therefore keeps a fixed order: make the pipe, call,
 * drop our copy of the write end, drain the read end, then check the sizes and convert. The bus
 * connection is shared by all captures of an object, while each capture has its own pipe.
 */
#include "KWinScreenshot.h"

#include "xharness/ImageFile.h"

#include <array>
#include <cstdint>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace kwin_e2e {

namespace {

// QImage's formats that KWin hands out, as their numbers in its enumeration.
constexpr std::uint32_t FormatRgb32 = 4;
constexpr std::uint32_t FormatArgb32 = 5;
constexpr std::uint32_t FormatArgb32Premultiplied = 6;
constexpr std::uint32_t FormatRgbx8888 = 16;
constexpr std::uint32_t FormatRgba8888 = 17;
constexpr std::uint32_t FormatRgba8888Premultiplied = 18;

constexpr int CallTimeoutMs = 10000;

// Takes over the error: the message is copied before the error that owns it is freed, and the
// caller's pointer must not be used afterwards.
std::string Taken(GError* error) {
    std::string message = error != nullptr ? error->message : "no reason given";
    g_clear_error(&error);
    return message;
}

// A missing key or one of another type gives 0. Capture's size check refuses that for width,
// height and stride, and OrderOf refuses it for the format.
std::uint32_t UintOf(GVariant* results, const char* key) {
    std::uint32_t value = 0;
    if (!g_variant_lookup(results, key, "u", &value)) {
        return 0;
    }
    return value;
}

// Reads until the writer closes its end: KWin writes the image after it has answered.
std::vector<unsigned char> ReadAll(int fd) {
    std::vector<unsigned char> data;
    std::array<unsigned char, 65536> chunk{};
    for (;;) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        // 0 is the end of the stream and a negative value an error; both end the loop, and Capture
        // notices data that is too short by its size.
        if (got <= 0) {
            break;
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + got);
    }
    return data;
}

// In memory the ARGB32 family is B, G, R, A on this little-endian machine; RGBA8888 is
// R, G, B, A.
xharness::ByteOrder OrderOf(std::uint32_t format) {
    switch (format) {
    case FormatRgb32:
    case FormatArgb32:
    case FormatArgb32Premultiplied:
        return xharness::ByteOrder::BgraBytes;
    case FormatRgbx8888:
    case FormatRgba8888:
    case FormatRgba8888Premultiplied:
        return xharness::ByteOrder::RgbaBytes;
    // An error here is better than a guess: the wrong byte order would swap red and blue without a
    // sign of it.
    default:
        throw std::runtime_error("KWin gave an image in QImage format " + std::to_string(format) +
                                 ", unknown here");
    }
}

} // namespace

KWinScreenshot::KWinScreenshot() {
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus_ == nullptr) {
        throw std::runtime_error("no session bus: " + Taken(error));
    }
}

KWinScreenshot::~KWinScreenshot() {
    // g_bus_get_sync gives out a shared connection, so only our reference is returned and the
    // connection is not closed.
    g_object_unref(bus_);
}

xharness::Image KWinScreenshot::Capture() const {
    std::array<int, 2> pipeFds{};
    if (pipe(pipeFds.data()) != 0) {
        throw std::runtime_error("no pipe for KWin's screenshot");
    }
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&pipeFds[1], 1); // takes the write end
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(FALSE));
    GError* error = nullptr;
    // The handle 0 in the arguments is an index into fds, not a descriptor number. The call
    // consumes the floating argument tuple, so neither it nor the builder needs freeing here.
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus_, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureActiveScreen", g_variant_new("(a{sv}h)", &options, 0), G_VARIANT_TYPE("(a{sv})"),
        G_DBUS_CALL_FLAGS_NONE, CallTimeoutMs, fds, nullptr, nullptr, &error);
    g_object_unref(fds); // closes our copy of the write end, so the read sees KWin's close
    if (reply == nullptr) {
        // The write end went with fds above, so the read end is the only descriptor left to close.
        close(pipeFds[0]);
        throw std::runtime_error("CaptureActiveScreen: " + Taken(error));
    }
    const std::vector<unsigned char> data = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    GVariant* results = g_variant_get_child_value(reply, 0);
    const std::uint32_t width = UintOf(results, "width");
    const std::uint32_t height = UintOf(results, "height");
    const std::uint32_t stride = UintOf(results, "stride");
    const std::uint32_t format = UintOf(results, "format");
    g_variant_unref(results);
    g_variant_unref(reply);
    // A pixel takes four bytes and rows may be padded, so the stride may exceed width * 4 but not
    // fall below it. At 1920 x 1080 with stride 7680, at least 8294400 bytes must have come.
    if (width == 0 || height == 0 || stride < width * 4U ||
        data.size() < static_cast<std::size_t>(stride) * height) {
        throw std::runtime_error("KWin gave an image of " + std::to_string(data.size()) +
                                 " bytes for " + std::to_string(width) + " x " +
                                 std::to_string(height) + ", stride " + std::to_string(stride));
    }
    return xharness::FromBytes(data.data(), static_cast<int>(width), static_cast<int>(height),
                               stride, OrderOf(format));
}

} // namespace kwin_e2e
