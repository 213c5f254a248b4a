#pragma once

#include <cstddef>
#include <vector>

namespace bench {

// Median, 90th percentile (nearest rank) and maximum of a set of timings.
struct TSummary {
    std::size_t Count = 0;
    double Median = 0;
    double P90 = 0;
    double Max = 0;
};

[[nodiscard]] TSummary Summarize(std::vector<double> values);

} // namespace bench
