#pragma once

#include "forms/Icon.h"

#include <string>

namespace tools {

// Encodes an icon as a Windows .ico file with one 32-bit image (colour with alpha, and the
// AND mask older readers use), returned as its bytes.
[[nodiscard]] std::string WriteIco(const forms::TIcon& icon);

} // namespace tools
