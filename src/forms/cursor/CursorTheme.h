#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forms::cursor {

// One cursor image as an Xcursor file holds it: premultiplied ARGB, row by row.
struct TCursorImage {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t HotX = 0;
    std::uint32_t HotY = 0;
    std::vector<std::uint32_t> Pixels;
};

// The image of cursor name in theme, searched for as the Xcursor library does (XCURSOR_PATH,
// else ~/.icons, /usr/share/icons, /usr/share/pixmaps; then the themes it inherits), in the
// size nearest to size; nothing when no theme on the way has it.
[[nodiscard]] std::optional<TCursorImage>
LoadThemeCursor(const std::string& theme, const std::string& name, std::uint32_t size);

// The image nearest to size in the bytes of an Xcursor file; nothing when they hold none.
[[nodiscard]] std::optional<TCursorImage> ParseXcursor(const std::vector<char>& file,
                                                       std::uint32_t size);

} // namespace forms::cursor
