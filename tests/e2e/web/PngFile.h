#pragma once

#include "xharness/Image.h"

#include <filesystem>

namespace web_e2e {

// Screenshots as read here: 8 bits a channel, 0x00RRGGBB.
[[nodiscard]] xharness::PixelFormat ScreenshotFormat();
// A browser's PNG screenshot, every pixel as it is in the file; throws when it is not one.
[[nodiscard]] xharness::Image ReadPng(const std::filesystem::path& path);

} // namespace web_e2e
