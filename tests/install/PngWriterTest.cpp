// The desktop icon PNG must carry exactly the pixels of the program's icon: decoded here with
// zlib alone, independently of the writer's own helpers.
#include "PngWriter.h"

#include "forms/Icon.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

struct TDecodedPng {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int Depth = 0;
    int ColourType = 0;
    std::vector<unsigned char> Raw; // the inflated scanlines, filter bytes included
    std::vector<std::string> ChunkTypes;
};

// Going through at() makes a file cut short end the test with an exception instead of a read past
// its end. The cast keeps bytes from 0x80 up from being sign-extended where char is signed.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// Walks the chunks after the 8-byte signature, then inflates the joined IDAT data into Raw. The
// checks are EXPECT because ASSERT returns without a value and so fits only void functions;
// decoding therefore goes on after a failed check.
TDecodedPng Decode(const std::string& png) {
    TDecodedPng out;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    std::string idat;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = BigEndian32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the length + 4 bytes.
        const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        EXPECT_EQ(crc32(0L, typeAndData, length + 4), BigEndian32(png, at + 8 + length))
            << "bad CRC on chunk " << type;
        out.ChunkTypes.push_back(type);
        if (type == "IHDR") {
            out.Width = BigEndian32(data, 0);
            out.Height = BigEndian32(data, 4);
            out.Depth = static_cast<unsigned char>(data.at(8));
            out.ColourType = static_cast<unsigned char>(data.at(9));
        } else if (type == "IDAT") {
            // A PNG may split its zlib stream over several IDAT chunks, and only the joined bytes
            // can be inflated.
            idat += data;
        }
        // Length, type and CRC take 4 bytes each around the data: a 13-byte IHDR at 8 puts the
        // next chunk at 33.
        at += 12 + length;
    }
    uLongf size = out.Width * (out.Width * 4 + 1) * out.Height + 1;
    out.Raw.resize(size);
    // uncompress reads the buffer's capacity from size and leaves the true length there, to which
    // Raw is then cut.
    EXPECT_EQ(uncompress(out.Raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()),
                         static_cast<uLong>(idat.size())),
              Z_OK);
    out.Raw.resize(size);
    return out;
}

// Rebuilds 0xAARRGGBB words from RGBA scanlines that use filter type 0.
std::vector<std::uint32_t> Pixels(const TDecodedPng& png) {
    std::vector<std::uint32_t> pixels;
    // One filter byte precedes the pixels of each row, so a width of 3 makes rows of 13 bytes.
    const std::size_t stride = png.Width * 4 + 1;
    for (std::size_t y = 0; y < png.Height; ++y) {
        EXPECT_EQ(png.Raw.at(y * stride), 0) << "row " << y;
        for (std::size_t x = 0; x < png.Width; ++x) {
            const unsigned char* p = &png.Raw.at(y * stride + 1 + x * 4);
            // The bytes 44 55 66 80 become 0x80445566: alpha comes last in the file but goes to
            // the top of the word.
            pixels.push_back(std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                             std::uint32_t{p[1]} << 8 | p[2]);
        }
    }
    return pixels;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ExpectSameImage(const forms::TIcon& icon) {
    const TDecodedPng png = Decode(tools::WritePng(icon));
    // The whole list is compared, so a second IDAT or an extra chunk fails just as a wrong order
    // does.
    EXPECT_EQ(png.ChunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.Width, static_cast<std::uint32_t>(icon.Width));
    EXPECT_EQ(png.Height, static_cast<std::uint32_t>(icon.Height));
    EXPECT_EQ(png.Depth, 8);
    EXPECT_EQ(png.ColourType, 6);
    EXPECT_EQ(Pixels(png), icon.Pixels);
}

TEST(PngWriter, KeepsEveryChannelOfEveryPixelInPlace) {
    // Distinct bytes in every channel, transparency and a non-square shape catch swapped
    // channels, a lost alpha and rows written in the wrong order or length.
    const forms::TIcon icon{
        3, 2, {0xFF112233U, 0x00000000U, 0x80445566U, 0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU}};
    ExpectSameImage(icon);
}

TEST(PngWriter, WritesTheProgramIconExactly) {
    const forms::TIcon icon = forms::ReadXpmIcon(ReadFile(VESKORA_MAINICON_XPM));
    ASSERT_EQ(icon.Width, 32);
    ASSERT_EQ(icon.Height, 32);
    ExpectSameImage(icon);
}

TEST(PngWriter, RefusesAnIconWhosePixelsDoNotFillIt) {
    EXPECT_THROW((void)tools::WritePng(forms::TIcon{}), std::invalid_argument);
    EXPECT_THROW((void)tools::WritePng(forms::TIcon{2, 2, {0xFF000000U}}), std::invalid_argument);
}

} // namespace
