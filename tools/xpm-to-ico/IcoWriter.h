#pragma once

#include "forms/Icon.h"

#include <string>
#include <vector>

namespace tools {

// Encodes images as one Windows .ico file, returned as its bytes, in the order given. The
// 256 x 256 image is stored as a PNG, as Windows has read it since Vista (a bitmap of that
// size is a quarter of a megabyte); smaller ones as 32-bit bitmaps (colour with alpha, and
// the AND mask older readers use), which every reader of small icons takes.
[[nodiscard]] std::string WriteIco(const std::vector<forms::TIcon>& images);

} // namespace tools
