#pragma once

#include "xharness/Image.h"

#include <filesystem>

namespace xharness {

// Writes the image as an 8-bit RGB PNG file (10-bit channels rounded to 8).
void WritePng(const std::filesystem::path& path, const Image& image);

} // namespace xharness
