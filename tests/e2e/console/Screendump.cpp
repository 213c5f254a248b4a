/*
 * Reads a binary PPM into 32-bit pixels; the masks declared here and the shifts in the reading
 * loop describe the same layout and must change together.
 */
#include "Screendump.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace console_e2e {

xharness::PixelFormat ScreendumpFormat() {
    return {0xFF0000U, 0x00FF00U, 0x0000FFU, 24, 32};
}

xharness::Image ReadScreendump(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    file >> magic >> width >> height >> maximum;
    file.get(); // the one white space character before the pixels
    if (!file || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
        throw std::runtime_error("not a screen dump: " + path.string());
    }
    // Widened before multiplying, so the product is not computed in int.
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::string bytes(count * 3, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only too few bytes are refused; anything after the last pixel is ignored.
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw std::runtime_error("screen dump cut short: " + path.string());
    }
    xharness::Image image;
    image.Area = {0, 0, width, height};
    image.Format = ScreendumpFormat();
    image.Pixels.resize(count);
    const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < count; ++i, rgb += 3) {
        // The bytes 12 34 56 (hex) become 0x123456, the top byte staying zero as the 24-bit depth
        // says.
        image.Pixels[i] = static_cast<std::uint32_t>(rgb[0]) << 16U |
                          static_cast<std::uint32_t>(rgb[1]) << 8U | rgb[2];
    }
    return image;
}

} // namespace console_e2e
