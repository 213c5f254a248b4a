/*
 * Decodes a PNG file through libpng's simplified API into an image that covers the whole picture
 * from 0,0. Each three-byte RGB pixel is packed into one 32-bit value, in the layout that
 * ScreenshotFormat declares.
 */
#include "PngFile.h"

#include <png.h>
#include <stdexcept>
#include <vector>

namespace web_e2e {

xharness::PixelFormat ScreenshotFormat() {
    return {0xFF0000, 0x00FF00, 0x0000FF, 24, 32};
}

xharness::Image ReadPng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        throw std::runtime_error("not a PNG file: " + path.string());
    }
    // Colour values as stored: no gamma or colour-profile conversion on the way.
    png.format = PNG_FORMAT_RGB;
    // Sized only now, because PNG_IMAGE_SIZE needs the width and height from the header read and
    // the format set above.
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
        const std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot read " + path.string() + ": " + why);
    }
    xharness::Image image;
    image.Area = {0, 0, static_cast<int>(png.width), static_cast<int>(png.height)};
    image.Format = ScreenshotFormat();
    image.Pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
        // The bytes 11 22 33 (hex) become 0x112233; the top byte stays 0.
        image.Pixels[i] = (std::uint32_t{bytes[3 * i]} << 16U) |
                          (std::uint32_t{bytes[3 * i + 1]} << 8U) | bytes[3 * i + 2];
    }
    return image;
}

} // namespace web_e2e
