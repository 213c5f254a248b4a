/*
 * Decodes an XPM image into 32-bit pixels in one pass over its quoted strings: the header, then
 * the colour lines, then the pixel rows. The strings are views into the caller's text, which must
 * stay alive until ReadXpmIcon returns. Anything malformed throws, so no partial icon comes back.
 */
#include "forms/Icon.h"

#include "forms/Exception.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>

namespace forms {

namespace {

// XPM is C source: the image is the sequence of its string literals.
std::vector<std::string_view> QuotedStrings(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string_view::npos) {
        const std::size_t end = text.find('"', pos + 1);
        if (end == std::string_view::npos) {
            throw Exception("icon: unterminated string");
        }
        out.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return out;
}

// Turns "a c #FF8000" into 0xFFFF8000, fully opaque, and None into 0, fully transparent. The space
// before the c in the search keeps a pixel character that is itself "c" from matching.
std::uint32_t ParseColour(std::string_view entry) {
    const std::size_t c = entry.find(" c ");
    if (c == std::string_view::npos) {
        throw Exception("icon: colour without a \"c\" value");
    }
    std::string_view value = entry.substr(c + 3);
    value = value.substr(0, value.find(' '));
    if (value == "None" || value == "none") {
        return 0;
    }
    std::uint32_t rgb = 0;
    // The length is checked first, so the pointers stay inside the value. Comparing the end
    // pointer rejects "#12G456", where parsing stops at the G.
    if (value.size() != 7 || value[0] != '#' ||
        std::from_chars(value.data() + 1, value.data() + 7, rgb, 16).ptr != value.data() + 7) {
        throw Exception("icon: colour must be #RRGGBB or None");
    }
    return 0xFF000000U | rgb;
}

// The numbers of the header, as many as asked for, each a whole field; what follows them
// (a hot spot, an extension) is left alone.
bool ReadNumbers(std::string_view text, std::span<int> numbers) {
    for (int& number : numbers) {
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            return false;
        }
        text.remove_prefix(start);
        // For the last field the search finds nothing and returns npos, which min cuts to the
        // text's length.
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        const auto [ptr, error] = std::from_chars(text.data(), text.data() + end, number);
        if (error != std::errc{} || ptr != text.data() + end) {
            return false;
        }
        text.remove_prefix(end);
    }
    return true;
}

} // namespace

TIcon ReadXpmIcon(std::string_view xpm) {
    const std::vector<std::string_view> lines = QuotedStrings(xpm);
    if (lines.empty()) {
        throw Exception("icon: no image");
    }
    std::array<int, 4> header{};
    const bool read = ReadNumbers(lines[0], header);
    const auto [width, height, colours, charsPerPixel] = header;
    // The strings must add up exactly: 3 colours and 16 rows need 20 with the header. The indexing
    // below relies on this.
    if (!read || charsPerPixel != 1 || width <= 0 || height <= 0 || colours <= 0 || colours > 256 ||
        lines.size() != 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height)) {
        throw Exception("icon: bad header");
    }
    std::array<std::int32_t, 256> palette{};
    // Only the sign is tested later: -1 marks an undefined character, which a value of 0 could
    // not, being a transparent pixel.
    palette.fill(-1);
    std::array<std::uint32_t, 256> values{};
    for (int i = 0; i < colours; ++i) {
        const std::string_view entry = lines[1 + static_cast<std::size_t>(i)];
        if (entry.empty()) {
            throw Exception("icon: empty colour line");
        }
        // Unsigned, so that bytes above 127 index the tables instead of turning negative. A
        // repeated character takes its last colour.
        const auto key = static_cast<unsigned char>(entry[0]);
        palette.at(key) = i;
        values.at(key) = ParseColour(entry);
    }
    TIcon icon{width, height, {}};
    icon.Pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::string_view row =
            lines[1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(y)];
        if (row.size() != static_cast<std::size_t>(width)) {
            throw Exception("icon: row of the wrong width");
        }
        for (const char ch : row) {
            const auto key = static_cast<unsigned char>(ch);
            if (palette.at(key) < 0) {
                throw Exception("icon: pixel of an undefined colour");
            }
            icon.Pixels.push_back(values.at(key));
        }
    }
    return icon;
}

} // namespace forms
