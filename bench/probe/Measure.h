#pragma once

#include "Figures.h"
#include "ProbeOptions.h"

#include <vector>

namespace probe {

// Both programs at every size, each on an Xvfb of its own, the floor first. Progress goes to
// standard error.
[[nodiscard]] std::vector<TSizeFigures> MeasureAll(const TProbeOptions& options);

} // namespace probe
