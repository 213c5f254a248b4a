// Reads a binary PPM screenshot (grim -t ppm) on standard input and says whether it shows
// exactly one test screen: its colour everywhere, and on the grid screens the one-pixel frame
// and the lines every width div 8 and height div 8 in the grid colour, nothing else.
//   screen-check PATTERN [BEFORE.ppm]
// Exit 0 when exact, 1 with the first difference, 2 on bad input. With BEFORE (the screen
// before the program started), 3 when every pixel shows either the pattern or what was there
// before: the window is not (wholly) up yet, and nothing wrong has been seen.
//   screen-check --pixel X Y       prints the colour at (X, Y) as #rrggbb
//   screen-check --find RRGGBB     prints the centre "X Y" of the pixels of that colour
//                                  (exit 1 when there are none)
#include "patterns/Patterns.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRect {
    int Left, Top, Right, Bottom; // inclusive here: the pixels found
};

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
    if (magic != "P6" || maxValue != 255 || image.Width <= 0 || image.Height <= 0) {
        return false;
    }
    image.Rgb.resize(static_cast<std::size_t>(image.Width) *
                     static_cast<std::size_t>(image.Height) * 3U);
    in.read(reinterpret_cast<char*>(image.Rgb.data()),
            static_cast<std::streamsize>(image.Rgb.size()));
    return in.gcount() == static_cast<std::streamsize>(image.Rgb.size());
}

// A position is on a grid line when it is a multiple of the step or the far edge.
std::vector<bool> LinesAlong(int extent) {
    std::vector<bool> on(static_cast<std::size_t>(extent), false);
    const int step = extent / 8;
    for (int at = 0; step > 0 && at < extent; at += step) {
        on[static_cast<std::size_t>(at)] = true;
    }
    on[static_cast<std::size_t>(extent - 1)] = true;
    return on;
}

std::uint32_t Rgb(patterns::ColorWord word) { // 0x00BBGGRR to 0xRRGGBB
    return ((word & 0xFFU) << 16U) | (word & 0xFF00U) | ((word >> 16U) & 0xFFU);
}

std::string Hex(std::uint32_t rgb) {
    std::ostringstream out;
    out << "#" << std::hex;
    out.width(6);
    out.fill('0');
    out << rgb;
    return out.str();
}

std::uint32_t PixelAt(const TImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                            static_cast<std::size_t>(x)) *
                           3U;
    return (static_cast<std::uint32_t>(image.Rgb[at]) << 16U) |
           (static_cast<std::uint32_t>(image.Rgb[at + 1]) << 8U) | image.Rgb[at + 2];
}

int Probe(int argc, char** argv) {
    TImage image;
    if (!ReadPpm(std::cin, image)) {
        std::cerr << "not a binary PPM of 8-bit channels\n";
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "--pixel" && argc == 4) {
        const int x = std::stoi(argv[2]);
        const int y = std::stoi(argv[3]);
        if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) {
            return 2;
        }
        std::cout << Hex(PixelAt(image, x, y)) << "\n";
        return 0;
    }
    if (mode == "--find" && argc == 3) {
        const auto colour = static_cast<std::uint32_t>(std::stoul(argv[2], nullptr, 16));
        TRect box{image.Width, image.Height, -1, -1};
        for (int y = 0; y < image.Height; ++y) {
            for (int x = 0; x < image.Width; ++x) {
                if (PixelAt(image, x, y) == colour) {
                    box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                           std::max(box.Bottom, y)};
                }
            }
        }
        if (box.Right < 0) {
            return 1;
        }
        std::cout << (box.Left + box.Right) / 2 << " " << (box.Top + box.Bottom) / 2 << "\n";
        return 0;
    }
    std::cerr << "usage: screen-check --pixel X Y | --find RRGGBB < screenshot.ppm\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] == '-') {
        return Probe(argc, argv);
    }
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: screen-check PATTERN [BEFORE.ppm] < screenshot.ppm\n";
        return 2;
    }
    const int pattern = std::stoi(argv[1]);
    if (pattern < 0 || pattern > patterns::LastPattern) {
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
    const bool grid = patterns::PatternWantsGrid(pattern);
    const std::uint32_t background =
        Rgb(patterns::PatternColors[static_cast<std::size_t>(pattern)]);
    const std::uint32_t lines = Rgb(patterns::GridColorFor(pattern));
    const std::vector<bool> columns = LinesAlong(image.Width);
    const std::vector<bool> rows = LinesAlong(image.Height);
    long wrong = 0;
    long old = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const bool onLine =
                grid && (columns[static_cast<std::size_t>(x)] || rows[static_cast<std::size_t>(y)]);
            const std::uint32_t want = onLine ? lines : background;
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                 static_cast<std::size_t>(x)) *
                3U;
            const std::uint32_t got = (static_cast<std::uint32_t>(image.Rgb[at]) << 16U) |
                                      (static_cast<std::uint32_t>(image.Rgb[at + 1]) << 8U) |
                                      image.Rgb[at + 2];
            if (got == want) {
                continue;
            }
            if (!before.Rgb.empty() &&
                std::equal(&image.Rgb[at], &image.Rgb[at + 3], &before.Rgb[at])) {
                ++old;
                continue;
            }
            if (wrong++ == 0) {
                std::cout << "pattern " << pattern << " on " << image.Width << " x " << image.Height
                          << ": pixel (" << x << ", " << y << ") is " << Hex(got) << ", not "
                          << Hex(want) << "\n";
            }
        }
    }
    if (wrong != 0) {
        std::cout << wrong << " pixels differ\n";
        return 1;
    }
    if (old != 0) {
        std::cout << old << " pixels still show the screen from before\n";
        return 3;
    }
    std::cout << "pattern " << pattern << " exact on " << image.Width << " x " << image.Height
              << "\n";
    return 0;
}
