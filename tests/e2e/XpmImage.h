#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// An XPM picture as 0xAARRGGBB words ("None" is fully transparent), read here on its own
// so that the icon on the task bar is compared with the file, not with the program's reader.
struct XpmImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// Reads the quoted strings of an XPM file: header, colours ("c #RRGGBB" or "c None"), rows.
[[nodiscard]] XpmImage ReadXpmFile(const std::string& path);

} // namespace e2e
