#pragma once

#include "forms/Icon.h"

namespace tools {

// Resamples an icon to width x height by area averaging: each new pixel is the mean of the
// source area it covers, weighted by how much of each source pixel falls inside, in
// premultiplied alpha so that transparent surroundings do not darken the edges. An
// enlargement by a whole factor is therefore exactly a nearest-neighbour copy, and a
// reduction by a whole factor the mean of each block.
[[nodiscard]] forms::TIcon ScaleIcon(const forms::TIcon& icon, int width, int height);

} // namespace tools
