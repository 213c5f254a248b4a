#pragma once

#include "forms/Icon.h"

#include <string>

namespace tools {

// Encodes an icon as an 8-bit RGBA PNG file, returned as its bytes.
[[nodiscard]] std::string WritePng(const forms::TIcon& icon);

} // namespace tools
