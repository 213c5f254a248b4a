// The screen KWin shows, at its device pixels, as a binary PPM on standard output: through
// KWin's ScreenShot2 D-Bus interface on the session bus (CaptureActiveScreen, native
// resolution, no cursor), which writes the raw image into a pipe we hand it.
//   kwin-screenshot > screen.ppm
// Exit 0 with the image, 1 with the reason on standard error.
#include <array>
#include <cstdint>
#include <cstdio>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// QImage's formats that KWin hands out, as their numbers in its enumeration.
constexpr std::uint32_t FormatRgb32 = 4;
constexpr std::uint32_t FormatArgb32 = 5;
constexpr std::uint32_t FormatArgb32Premultiplied = 6;
constexpr std::uint32_t FormatRgbx8888 = 16;
constexpr std::uint32_t FormatRgba8888 = 17;
constexpr std::uint32_t FormatRgba8888Premultiplied = 18;

int Fail(const std::string& why) {
    std::cerr << "kwin-screenshot: " << why << "\n";
    return 1;
}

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
        if (got <= 0) {
            break;
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + got);
    }
    return data;
}

} // namespace

int main() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        return Fail(std::string("no session bus: ") + error->message);
    }
    std::array<int, 2> pipeFds{};
    if (pipe(pipeFds.data()) != 0) {
        return Fail("no pipe");
    }
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&pipeFds[1], 1); // takes the write end
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(FALSE));
    constexpr int TimeoutMs = 10000;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureActiveScreen", g_variant_new("(a{sv}h)", &options, 0), G_VARIANT_TYPE("(a{sv})"),
        G_DBUS_CALL_FLAGS_NONE, TimeoutMs, fds, nullptr, nullptr, &error);
    g_object_unref(fds); // closes our copy of the write end, so the read sees KWin's close
    if (reply == nullptr) {
        return Fail(std::string("CaptureActiveScreen: ") + error->message);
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
    g_object_unref(bus);
    if (width == 0 || height == 0 || stride < width * 4U ||
        data.size() < static_cast<std::size_t>(stride) * height) {
        return Fail("an image of " + std::to_string(data.size()) + " bytes for " +
                    std::to_string(width) + " x " + std::to_string(height) + ", stride " +
                    std::to_string(stride));
    }
    // In memory the ARGB32 family is B, G, R, A on this little-endian machine; RGBA8888 is
    // R, G, B, A.
    bool bgra = false;
    if (format == FormatRgb32 || format == FormatArgb32 || format == FormatArgb32Premultiplied) {
        bgra = true;
    } else if (format != FormatRgbx8888 && format != FormatRgba8888 &&
               format != FormatRgba8888Premultiplied) {
        return Fail("an image in QImage format " + std::to_string(format) + ", unknown here");
    }
    std::cout << "P6\n" << width << " " << height << "\n255\n";
    std::vector<char> row(static_cast<std::size_t>(width) * 3U);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = &data[static_cast<std::size_t>(y) * stride];
        for (std::uint32_t x = 0; x < width; ++x, in += 4) {
            char* out = &row[static_cast<std::size_t>(x) * 3U];
            out[0] = static_cast<char>(bgra ? in[2] : in[0]);
            out[1] = static_cast<char>(in[1]);
            out[2] = static_cast<char>(bgra ? in[0] : in[2]);
        }
        std::cout.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    std::cout.flush();
    return std::cout.good() ? 0 : Fail("cannot write the image");
}
