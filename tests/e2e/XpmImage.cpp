/*
 * Turns the text of an XPM file into a flat array of 32-bit pixels, row by row. The quoted strings
 * are taken out in file order: the first gives the sizes, the next ones fill a palette keyed by a
 * single character, and the rows after them are looked up in that palette.
 */
#include "XpmImage.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

std::vector<std::string> QuotedStrings(const std::string& text) {
    std::vector<std::string> strings;
    // The search goes on behind the closing quote, or that quote would open the next string.
    for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
        const std::size_t end = text.find('"', at + 1);
        if (end == std::string::npos) {
            break;
        }
        strings.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return strings;
}

std::uint32_t ColourOf(const std::string& entry) {
    const auto at = entry.find(" c ");
    if (at == std::string::npos) {
        throw std::runtime_error("XPM colour without a \"c\" entry: " + entry);
    }
    const std::string value = entry.substr(at + 3);
    if (value == "None") {
        return 0;
    }
    if (value.size() != 7 || value[0] != '#') {
        throw std::runtime_error("XPM colour not #RRGGBB: " + value);
    }
    // Opaque alpha is put above the parsed digits: "#FF8000" gives 0xFFFF8000.
    return 0xFF000000U | static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
}

} // namespace

XpmImage ReadXpmFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    const auto strings = QuotedStrings(text.str());
    if (strings.empty()) {
        throw std::runtime_error("no XPM data in " + path);
    }
    std::istringstream header(strings[0]);
    int colours = 0;
    int perPixel = 0;
    XpmImage image;
    header >> image.Width >> image.Height >> colours >> perPixel;
    // With 2 colours and a height of 16, at least 19 strings are needed. A header that does not
    // parse leaves perPixel at 0 and is refused here too.
    if (perPixel != 1 || strings.size() < 1 + static_cast<std::size_t>(colours) +
                                              static_cast<std::size_t>(image.Height)) {
        throw std::runtime_error("unsupported XPM in " + path);
    }
    std::map<char, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const auto& entry = strings[static_cast<std::size_t>(i)];
        palette[entry.at(0)] = ColourOf(entry);
    }
    for (int y = 0; y < image.Height; ++y) {
        const auto& row =
            strings[1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(y)];
        for (int x = 0; x < image.Width; ++x) {
            // Both at() calls throw, on a row shorter than Width and on a character without a
            // colour.
            image.Pixels.push_back(palette.at(row.at(static_cast<std::size_t>(x))));
        }
    }
    return image;
}

} // namespace e2e
