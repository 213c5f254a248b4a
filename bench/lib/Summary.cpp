/*
 * Reduces a set of timings to four figures, working on its own sorted copy of them.
 */
#include "Summary.h"

#include <algorithm>
#include <cmath>

namespace bench {

TSummary Summarize(std::vector<double> values) {
    TSummary summary;
    summary.Count = values.size();
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    summary.Median = n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // Nearest rank, counted from 1: 11 values give ceil(9.9) = 10, the tenth smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n)));
    summary.P90 = values[std::max<std::size_t>(rank, 1) - 1];
    summary.Max = values.back();
    return summary;
}

} // namespace bench
