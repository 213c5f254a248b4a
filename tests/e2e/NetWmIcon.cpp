/*
 * Searches the packed images of a window icon property for one of a given size and compares it
 * pixel by pixel with a reference, throwing a check failure that names the first difference.
 */
#include "NetWmIcon.h"

#include "kit/CheckFailure.h"

#include <cstdio>
#include <sstream>

namespace e2e {

namespace {

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

} // namespace

void ExpectNetWmIconImage(const std::vector<std::uint32_t>& words, int width, int height,
                          const std::vector<std::uint32_t>& pixels, const std::string& name) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    kit::Expect(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                name + " is not " + size);
    // Index of the current image's width word; a 16x16 image moves it on by 2 + 256 = 258 words.
    std::size_t at = 0;
    while (at + 2 <= words.size()) {
        const auto w = words[at];
        const auto h = words[at + 1];
        const std::size_t count = static_cast<std::size_t>(w) * h;
        // An image that claims more words than are left ends the search, so the pixel loop never
        // reads past the end.
        if (at + 2 + count > words.size()) {
            break;
        }
        if (static_cast<int>(w) == width && static_cast<int>(h) == height) {
            for (std::size_t i = 0; i < count; ++i) {
                const auto got = words[at + 2 + i];
                const auto want = pixels[i];
                // With an alpha of 0 wanted, 0x00ffffff matches 0x00000000; otherwise all four
                // bytes must agree.
                const bool same = (want >> 24U) == 0 ? (got >> 24U) == 0 : got == want;
                if (!same) {
                    std::ostringstream seen;
                    seen << "the " << size << " image's pixel (" << i % w << ", " << i / w
                         << ") is " << Hex(got) << ", " << name << " has " << Hex(want);
                    throw kit::CheckFailure(seen.str());
                }
            }
            return;
        }
        at += 2 + count;
    }
    throw kit::CheckFailure("no " + size + " image in _NET_WM_ICON (" +
                            std::to_string(words.size()) + " words)");
}

} // namespace e2e
