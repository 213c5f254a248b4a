#pragma once

#include "xharness/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xharness {

// A pointer image: size, hot spot and premultiplied ARGB pixels, row by row.
struct CursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::vector<std::uint32_t> Pixels;

    [[nodiscard]] bool operator==(const CursorImage&) const = default;
    // "32x32, hot spot 10,5", for a message.
    [[nodiscard]] std::string Describe() const;
};

// The image the server shows for the pointer now, read with XFixes; nothing when the server
// lacks the extension.
[[nodiscard]] std::optional<CursorImage> CurrentCursor(const Connection& connection);

} // namespace xharness
