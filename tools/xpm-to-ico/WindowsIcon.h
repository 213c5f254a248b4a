#pragma once

#include "forms/Icon.h"

#include <string>

namespace tools {

// The program's .ico: the icon at every size Windows asks for, so that it never stretches one
// itself: small icons at 100 to 200 % scale (16, 20, 24, 32), large ones (32, 40, 48, 64) and
// Explorer's largest views (256), each resampled from the one source image.
[[nodiscard]] std::string WriteWindowsIcon(const forms::TIcon& icon);

} // namespace tools
