// Says whether a screenshot shows one test screen's colour over every pixel, the colour taken
// from the tests' own table. Reads a PNG file (weston-screenshooter) or a binary PPM (grim).
//   solid-check PATTERN FILE     exit 0 exact, 1 with the first difference and the colours
//                                seen, 2 on bad input
#include "oracle/Patterns.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <png.h>
#include <string>
#include <vector>

namespace {

// Both readers fill this same layout, so the comparison does not depend on the file's format.
struct TShot {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb; // three bytes a pixel, row by row
};

bool ReadPpm(const std::string& path, TShot& shot) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> shot.Width >> shot.Height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to equal a space or a newline.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || shot.Width <= 0 || shot.Height <= 0) {
        return false;
    }
    shot.Rgb.resize(static_cast<std::size_t>(shot.Width) * static_cast<std::size_t>(shot.Height) *
                    3U);
    in.read(reinterpret_cast<char*>(shot.Rgb.data()),
            static_cast<std::streamsize>(shot.Rgb.size()));
    // A file with too few pixel bytes is refused; bytes after the last pixel are not looked at.
    return in.gcount() == static_cast<std::streamsize>(shot.Rgb.size());
}

// Alpha is dropped unblended: a screen has no transparency, whatever the file says.
bool ReadPng(const std::string& path, TShot& shot) {
    png_image image{};
    // libpng's simplified interface checks this field, so it is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // Set between the two read calls: libpng then converts whatever the file holds to four 8-bit
    // channels, which the loop below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    shot.Width = static_cast<int>(image.width);
    shot.Height = static_cast<int>(image.height);
    shot.Rgb.clear();
    shot.Rgb.reserve(rgba.size() / 4U * 3U);
    for (std::size_t at = 0; at + 3U < rgba.size(); at += 4U) {
        shot.Rgb.insert(shot.Rgb.end(), {rgba[at], rgba[at + 1U], rgba[at + 2U]});
    }
    return shot.Width > 0 && shot.Height > 0;
}

// Eight characters hold "#", six digits and the terminating null that snprintf writes; the resize
// drops the null. 0x0000FF becomes "#0000ff".
std::string Hex(std::uint32_t rgb) {
    std::string text(8, '\0');
    std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(rgb));
    text.resize(7);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: solid-check PATTERN FILE.png|FILE.ppm\n";
        return 2;
    }
    const int pattern = std::stoi(argv[1]);
    const std::string path = argv[2];
    // Patterns with a grid have more than one colour and cannot be checked this way. The range is
    // tested first, since the number also indexes the colour table below.
    if (pattern < 0 || pattern > oracle::LastPattern || oracle::HasGrid(pattern)) {
        std::cerr << "not a solid pattern: " << argv[1] << "\n";
        return 2;
    }
    TShot shot;
    // The length test keeps the subtraction from wrapping around on short names. Any other ending,
    // ".PNG" included, is read as PPM.
    const bool png = path.size() > 4 && path.substr(path.size() - 4) == ".png";
    if (!(png ? ReadPng(path, shot) : ReadPpm(path, shot))) {
        std::cerr << "cannot read " << path << " as an 8-bit " << (png ? "PNG" : "PPM") << "\n";
        return 2;
    }
    const oracle::Rgb want = oracle::PatternRgb.at(static_cast<std::size_t>(pattern));
    // Packed as 0xRRGGBB so that one comparison covers all three channels: 255, 128, 0 becomes
    // 0xFF8000.
    const std::uint32_t wanted = (static_cast<std::uint32_t>(want.R) << 16U) |
                                 (static_cast<std::uint32_t>(want.G) << 8U) | want.B;
    std::map<std::uint32_t, long> seen;
    long wrong = 0;
    std::string first;
    for (int y = 0; y < shot.Height; ++y) {
        for (int x = 0; x < shot.Width; ++x) {
            // In a picture 100 pixels wide, pixel (5, 2) starts at byte (2 * 100 + 5) * 3 = 615.
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.Width) +
                 static_cast<std::size_t>(x)) *
                3U;
            const std::uint32_t got = (static_cast<std::uint32_t>(shot.Rgb[at]) << 16U) |
                                      (static_cast<std::uint32_t>(shot.Rgb[at + 1U]) << 8U) |
                                      shot.Rgb[at + 2U];
            ++seen[got];
            // wrong is increased only on a mismatch, and its old value is 0 just once, so the text
            // describes the first differing pixel in reading order.
            if (got != wanted && wrong++ == 0) {
                first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        Hex(got) + ", not " + Hex(wanted);
            }
        }
    }
    if (wrong == 0) {
        std::cout << "pattern " << pattern << " exact on " << shot.Width << " x " << shot.Height
                  << "\n";
        return 0;
    }
    // The count goes first in the pair so that sorting orders by frequency.
    std::vector<std::pair<long, std::uint32_t>> common;
    common.reserve(seen.size());
    for (const auto& [colour, count] : seen) {
        common.emplace_back(count, colour);
    }
    // Sorting through reverse iterators leaves the largest count in front; equal counts are
    // ordered by the higher colour value.
    std::sort(common.rbegin(), common.rend());
    std::cout << "pattern " << pattern << " on " << shot.Width << " x " << shot.Height << ": "
              << first << "; " << wrong << " pixels differ; " << seen.size()
              << " colours, the most common";
    for (std::size_t at = 0; at < std::min<std::size_t>(common.size(), 3U); ++at) {
        std::cout << " " << Hex(common[at].second) << " (" << common[at].first << ")";
    }
    std::cout << "\n";
    return 1;
}
