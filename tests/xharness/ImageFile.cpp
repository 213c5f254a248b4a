/*
 * Turns PNG files, binary PPM data and raw byte rows into an Image of 0xRRGGBB pixel words placed
 * at 0,0. The file reader picks a decoder by extension, and both decoders end in the same byte
 * converter, which alone knows the channel orders. Input that cannot be decoded throws
 * std::runtime_error.
 */
#include "xharness/ImageFile.h"

#include <fstream>
#include <png.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace xharness {

namespace {

Image FromPng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        throw std::runtime_error("not a PNG file: " + path.string());
    }
    // Asking for RGBA makes libpng convert every colour type, so the rows are always four bytes a
    // pixel.
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        throw std::runtime_error("a PNG file cut short: " + path.string());
    }
    return FromBytes(rgba.data(), static_cast<int>(png.width), static_cast<int>(png.height),
                     static_cast<std::size_t>(png.width) * 4U, ByteOrder::RgbaBytes);
}

} // namespace

Image FromBytes(const unsigned char* bytes, int width, int height, std::size_t stride,
                ByteOrder order) {
    Image image{{0, 0, width, height}, Rgb888Format(), {}};
    const auto w = static_cast<std::size_t>(width);
    image.Pixels.resize(w * static_cast<std::size_t>(height));
    // In the four-byte orders the last byte is stepped over: alpha is dropped, not blended. BGRA
    // bytes 10 20 30 FF (hex) become 0x302010.
    const std::size_t size = order == ByteOrder::RgbBytes ? 3U : 4U;
    const bool bgr = order == ByteOrder::BgraBytes;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const unsigned char* in = bytes + y * stride;
        for (std::size_t x = 0; x < w; ++x, in += size) {
            image.Pixels[y * w + x] = static_cast<std::uint32_t>(bgr ? in[2] : in[0]) << 16U |
                                      static_cast<std::uint32_t>(in[1]) << 8U |
                                      (bgr ? in[0] : in[2]);
        }
    }
    return image;
}

Image FromPpm(std::string_view bytes) {
    // The header has to fit in the first 64 bytes; the pixels are not copied into the stream.
    std::istringstream in{std::string(bytes.substr(0, 64))};
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get(); // the one white space character before the pixels
    const auto start = static_cast<std::size_t>(in.tellg());
    const auto stride = static_cast<std::size_t>(width) * 3U;
    // The stream is tested first, since after a failed read start and stride mean nothing. "P6\n2
    // 1\n255\n" gives start 11 and stride 6, so at least 17 bytes are needed; extra bytes are
    // ignored.
    if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0 ||
        bytes.size() < start + stride * static_cast<std::size_t>(height)) {
        throw std::runtime_error("not a binary PPM of 8-bit channels (" +
                                 std::to_string(bytes.size()) + " bytes)");
    }
    return FromBytes(reinterpret_cast<const unsigned char*>(bytes.data() + start), width, height,
                     stride, ByteOrder::RgbBytes);
}

Image ReadImageFile(const std::filesystem::path& path) {
    if (path.extension() == ".png") {
        return FromPng(path);
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // Opened at its end, the file's position is its size. A file that does not open gives no
    // bytes, which FromPpm rejects.
    std::string bytes(file ? static_cast<std::size_t>(file.tellg()) : 0U, '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    try {
        return FromPpm(bytes);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

} // namespace xharness
