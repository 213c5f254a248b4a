// Says whether a screenshot (binary PPM on standard input) shows exactly one test screen over
// every device pixel: the colour and, on the grid screens, the lines where the tests' own
// oracle (tests/oracle) puts them.
//   screen-table PATTERN [BEFORE.ppm]
// Exit 0 when exact; 1 with the first difference, the number of colours seen and the colours
// at the centre, an edge and a corner; 2 on bad input. With
// BEFORE, 3 when every pixel shows the pattern or what was there before (not up yet).
#include "oracle/ExpectedScreen.h"
#include "oracle/Patterns.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TImage {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
};

bool ReadPpm(std::istream& in, TImage& image) {
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.Width >> image.Height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || image.Width <= 0 || image.Height <= 0) {
        return false;
    }
    image.Rgb.resize(static_cast<std::size_t>(image.Width) *
                     static_cast<std::size_t>(image.Height) * 3U);
    in.read(reinterpret_cast<char*>(image.Rgb.data()), // NOLINT: bytes of a byte stream
            static_cast<std::streamsize>(image.Rgb.size()));
    return in.gcount() == static_cast<std::streamsize>(image.Rgb.size());
}

std::uint32_t Word(oracle::Rgb rgb) {
    return (static_cast<std::uint32_t>(rgb.R) << 16U) | (static_cast<std::uint32_t>(rgb.G) << 8U) |
           rgb.B;
}

std::uint32_t At(const TImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                            static_cast<std::size_t>(x)) *
                           3U;
    return (static_cast<std::uint32_t>(image.Rgb[at]) << 16U) |
           (static_cast<std::uint32_t>(image.Rgb[at + 1]) << 8U) | image.Rgb[at + 2];
}

// Through a stream: GCC 12 warns falsely (restrict) on a chain of string additions here.
std::string Name(std::uint32_t word) {
    std::ostringstream out;
    out << "(" << (word >> 16U) << "," << ((word >> 8U) & 0xFFU) << "," << (word & 0xFFU) << ")";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: screen-table PATTERN [BEFORE.ppm] < screenshot.ppm\n";
        return 2;
    }
    const int pattern = std::stoi(argv[1]);
    if (pattern < 0 || pattern > oracle::LastPattern) {
        std::cerr << "no such pattern: " << argv[1] << "\n";
        return 2;
    }
    TImage image;
    TImage before;
    std::ifstream beforeFile;
    if (argc == 3) {
        beforeFile.open(argv[2], std::ios::binary);
    }
    if (!ReadPpm(std::cin, image) ||
        (argc == 3 && (!ReadPpm(beforeFile, before) || before.Width != image.Width ||
                       before.Height != image.Height))) {
        std::cerr << "not a binary PPM of 8-bit channels (of the same size)\n";
        return 2;
    }
    const oracle::ExpectedScreen expected(pattern, image.Width, image.Height, {Word, Name});
    long wrong = 0;
    long old = 0;
    std::string first;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint32_t got = At(image, x, y);
            seen.insert(got);
            const std::uint32_t want = expected.At(x, y);
            if (got == want) {
                continue;
            }
            if (!before.Rgb.empty() && At(before, x, y) == got) {
                ++old;
                continue;
            }
            if (wrong++ == 0) {
                first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        Name(got) + ", not " + Name(want);
            }
        }
    }
    if (wrong != 0) {
        std::cout << "pattern " << pattern << " on " << image.Width << " x " << image.Height << ": "
                  << first << "; " << wrong << " pixels differ, " << seen.size()
                  << " colours seen; centre " << Name(At(image, image.Width / 2, image.Height / 2))
                  << ", left edge " << Name(At(image, 0, image.Height / 2)) << ", corner "
                  << Name(At(image, 0, 0)) << "\n";
        return 1;
    }
    if (old != 0) {
        std::cout << old << " pixels still show the screen from before\n";
        return 3;
    }
    std::cout << "pattern " << pattern << " exact on " << image.Width << " x " << image.Height
              << (oracle::HasGrid(pattern) ? " (grid where the rule puts it)" : "") << "\n";
    return 0;
}
