#include "IcoWriter.h"

#include <cstdint>
#include <stdexcept>

namespace tools {

namespace {

void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFFU));
    out.push_back(static_cast<char>((v >> 8U) & 0xFFU));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFU);
    Put16(out, v >> 16U);
}

constexpr std::uint32_t DirectorySize = 6 + 16;
constexpr std::uint32_t HeaderSize = 40;

} // namespace

std::string WriteIco(const forms::TIcon& icon) {
    if (icon.Width <= 0 || icon.Width > 256 || icon.Height <= 0 || icon.Height > 256) {
        throw std::invalid_argument("an .ico image is 1 to 256 pixels each way");
    }
    const auto width = static_cast<std::uint32_t>(icon.Width);
    const auto height = static_cast<std::uint32_t>(icon.Height);
    const std::uint32_t maskRow = (width + 31U) / 32U * 4U; // rows padded to 32 bits
    const std::uint32_t imageSize = HeaderSize + width * height * 4U + maskRow * height;

    std::string out;
    Put16(out, 0);                                   // reserved
    Put16(out, 1);                                   // an icon, not a cursor
    Put16(out, 1);                                   // one image
    out.push_back(static_cast<char>(width & 0xFFU)); // 256 is written as 0
    out.push_back(static_cast<char>(height & 0xFFU));
    out.push_back(0); // no palette
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    Put32(out, imageSize);
    Put32(out, DirectorySize);

    // BITMAPINFOHEADER; the height counts the colour image and the mask.
    Put32(out, HeaderSize);
    Put32(out, width);
    Put32(out, height * 2U);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0); // BI_RGB
    Put32(out, width * height * 4U + maskRow * height);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    // Rows bottom up, pixels as B, G, R, A: the little-endian 0xAARRGGBB word as it stands.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            Put32(out, icon.Pixels[row * width + x]);
        }
    }
    for (std::uint32_t row = height; row-- > 0;) {
        std::string bits(maskRow, '\0');
        for (std::uint32_t x = 0; x < width; ++x) {
            if ((icon.Pixels[row * width + x] >> 24U) == 0) { // transparent
                bits[x / 8U] = static_cast<char>(static_cast<unsigned char>(bits[x / 8U]) |
                                                 (0x80U >> (x % 8U)));
            }
        }
        out += bits;
    }
    return out;
}

} // namespace tools
