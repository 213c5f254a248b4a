/*
 * Encodes an icon as a PNG file held in memory. WritePng checks the pixel count, then emits the
 * signature and the chunks: header fields, compressed scanlines and an empty end marker. The check
 * has to come first because Scanlines steps through the pixels trusting Width and Height.
 */
#include "PngWriter.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace tools {
namespace {

using TBytes = std::vector<unsigned char>;

// The highest byte goes first: 256 gives 0, 0, 1, 0.
void PutBigEndian32(TBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFFu));
    }
}

// A chunk is length, type, data and a CRC over type and data.
void PutChunk(std::string& file, std::string_view type, const TBytes& data) {
    TBytes chunk;
    PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // Skips the four length bytes, which the CRC does not cover.
    const auto crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    PutBigEndian32(chunk, static_cast<std::uint32_t>(crc));
    file.append(chunk.begin(), chunk.end());
}

TBytes HeaderData(const forms::TIcon& icon) {
    TBytes data;
    PutBigEndian32(data, static_cast<std::uint32_t>(icon.Width));
    PutBigEndian32(data, static_cast<std::uint32_t>(icon.Height));
    const unsigned char depth = 8, rgba = 6, deflate = 0, adaptive = 0, progressive = 0;
    data.insert(data.end(), {depth, rgba, deflate, adaptive, progressive});
    return data;
}

// Each row starts with filter type 0 (none); pixels go out as R, G, B, A.
TBytes Scanlines(const forms::TIcon& icon) {
    TBytes raw;
    auto pixel = icon.Pixels.begin();
    for (int y = 0; y < icon.Height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < icon.Width; ++x, ++pixel) {
            // Alpha sits in the top byte but goes out last: 0x80FF0000 becomes FF 00 00 80.
            for (const int shift : {16, 8, 0, 24}) {
                raw.push_back(static_cast<unsigned char>((*pixel >> shift) & 0xFFu));
            }
        }
    }
    return raw;
}

TBytes Deflate(const TBytes& raw) {
    // size goes in as the room available, the worst case for this input, and comes back from
    // compress2 as the bytes used, to which packed is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    TBytes packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the image data");
    }
    packed.resize(size);
    return packed;
}

} // namespace

std::string WritePng(const forms::TIcon& icon) {
    if (icon.IsEmpty() || icon.Pixels.size() != static_cast<std::size_t>(icon.Width) *
                                                    static_cast<std::size_t>(icon.Height)) {
        throw std::invalid_argument("the icon has no pixels or the wrong number of them");
    }
    // The signature holds no null byte, so the string takes in the whole literal.
    std::string file = "\x89PNG\r\n\x1a\n";
    PutChunk(file, "IHDR", HeaderData(icon));
    PutChunk(file, "IDAT", Deflate(Scanlines(icon)));
    PutChunk(file, "IEND", {});
    return file;
}

} // namespace tools
