/*
 * Builds the bytes of an icon file in memory. WriteIco encodes the images first, because the
 * directory in front of them needs their sizes and offsets, then writes the header, the directory
 * and the image data in the same order. Encoded checks the dimensions and picks PNG or bitmap;
 * integers go out low byte first whatever the machine's own byte order.
 */
#include "IcoWriter.h"

#include "PngWriter.h"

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

constexpr std::uint32_t FileHeaderSize = 6;
constexpr std::uint32_t EntrySize = 16;
constexpr std::uint32_t HeaderSize = 40;
constexpr int PngSize = 256;

// BITMAPINFOHEADER, the colour rows and the AND mask.
std::string Bitmap(const forms::TIcon& icon) {
    const auto width = static_cast<std::uint32_t>(icon.Width);
    const auto height = static_cast<std::uint32_t>(icon.Height);
    // One bit per pixel: a width of 16 needs 2 bytes and takes 4, a width of 40 needs 5 and takes
    // 8.
    const std::uint32_t maskRow = (width + 31U) / 32U * 4U; // rows padded to 32 bits

    std::string out;
    // The height counts the colour image and the mask.
    Put32(out, HeaderSize);
    Put32(out, width);
    Put32(out, height * 2U);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0); // BI_RGB
    // For 16 x 16 this is 1024 bytes of colour and 64 of mask.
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
            // Only an alpha of zero sets a mask bit. The leftmost pixel is the highest bit: x = 10
            // sets 0x20 in byte 1.
            if ((icon.Pixels[row * width + x] >> 24U) == 0) { // transparent
                bits[x / 8U] = static_cast<char>(static_cast<unsigned char>(bits[x / 8U]) |
                                                 (0x80U >> (x % 8U)));
            }
        }
        out += bits;
    }
    return out;
}

std::string Encoded(const forms::TIcon& icon) {
    if (icon.Width <= 0 || icon.Width > PngSize || icon.Height <= 0 || icon.Height > PngSize ||
        icon.Pixels.size() !=
            static_cast<std::size_t>(icon.Width) * static_cast<std::size_t>(icon.Height)) {
        throw std::invalid_argument("an .ico image is 1 to 256 pixels each way");
    }
    // Both sides must be 256 for a PNG; 256 x 128 still becomes a bitmap.
    return icon.Width == PngSize && icon.Height == PngSize ? WritePng(icon) : Bitmap(icon);
}

} // namespace

std::string WriteIco(const std::vector<forms::TIcon>& images) {
    if (images.empty() || images.size() > 0xFFFFU) {
        throw std::invalid_argument("an .ico file holds 1 to 65535 images");
    }
    std::vector<std::string> encoded;
    encoded.reserve(images.size());
    for (const auto& image : images) {
        encoded.push_back(Encoded(image));
    }

    std::string out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon, not a cursor
    Put16(out, static_cast<std::uint32_t>(images.size()));
    // The first image follows the directory: with 8 images it starts at 6 + 16 * 8 = 134.
    auto offset = static_cast<std::uint32_t>(FileHeaderSize + EntrySize * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto size = static_cast<std::uint32_t>(encoded[i].size());
        out.push_back(static_cast<char>(images[i].Width & 0xFF)); // 256 is written as 0
        out.push_back(static_cast<char>(images[i].Height & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0);
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, size);
        Put32(out, offset);
        offset += size;
    }
    for (const auto& image : encoded) {
        out += image;
    }
    return out;
}

} // namespace tools
