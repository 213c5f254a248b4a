#pragma once

#include "xharness/Image.h"

#include <filesystem>

namespace console_e2e {

// The pixel format of images read from QEMU's screen dumps: 8 bits a channel, 0x00RRGGBB.
[[nodiscard]] xharness::PixelFormat ScreendumpFormat();

// A binary PPM file (P6, maximum 255) as QEMU's screendump writes it, read by the tests' one
// image reader (xharness/ImageFile.h); throws when the file is not one.
[[nodiscard]] xharness::Image ReadScreendump(const std::filesystem::path& path);

} // namespace console_e2e
