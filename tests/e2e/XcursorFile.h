#pragma once

#include "xharness/CursorImage.h"

#include <filesystem>
#include <optional>

namespace e2e {

// The first image of the given nominal size in an Xcursor file (a theme's cursors/NAME),
// as a cursor library loads it for that size; nothing when the file has none.
[[nodiscard]] std::optional<xharness::CursorImage> ReadXcursor(const std::filesystem::path& file,
                                                               std::uint32_t nominalSize);

} // namespace e2e
