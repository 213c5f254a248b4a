#pragma once

#include "Figures.h"
#include "ProbeOptions.h"

#include <string>
#include <vector>

namespace probe {

// The figures as one markdown table, each Veskora figure beside the floor's with their ratio
// and the target it is held to.
[[nodiscard]] std::string MarkdownReport(const std::vector<TSizeFigures>& figures,
                                         const TProbeOptions& options);

} // namespace probe
