#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// _NET_WM_ICON's words (each image its width, its height, then its ARGB words row by row) hold
// an image of width x height equal to pixels (0xAARRGGBB, top row first), named in what a
// failure says; a pixel transparent in pixels need only be transparent there.
void ExpectNetWmIconImage(const std::vector<std::uint32_t>& words, int width, int height,
                          const std::vector<std::uint32_t>& pixels, const std::string& name);

} // namespace e2e
