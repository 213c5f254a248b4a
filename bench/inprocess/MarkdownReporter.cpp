/*
 * Prints each batch of runs through the console reporter and keeps a formatted line for each run.
 * Table can therefore be asked for once the benchmarks are over, and lists the runs in the order
 * they were reported.
 */
#include "MarkdownReporter.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace bench {

namespace {

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string CountersOf(const benchmark::UserCounters& counters) {
    std::string text;
    for (const auto& [name, counter] : counters) {
        if (!text.empty()) {
            text += ", ";
        }
        // Rates are shown in millions, so 2500000 becomes "2.5 M/s"; other counters are rounded to
        // whole numbers.
        const bool rate = (counter.flags & benchmark::Counter::kIsRate) != 0;
        text +=
            name + " " + (rate ? Fixed(counter.value / 1e6, 1) + " M/s" : Fixed(counter.value, 0));
    }
    return text;
}

} // namespace

// Called once for each batch, so lines are appended and never cleared.
void TMarkdownReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const auto& run : reports) {
        // The time is per iteration, already in the unit the benchmark chose, so rows may differ
        // in unit.
        lines_.push_back({run.benchmark_name(),
                          Fixed(run.GetAdjustedRealTime(), 3) + " " +
                              benchmark::GetTimeUnitString(run.time_unit),
                          CountersOf(run.counters)});
    }
}

std::string TMarkdownReporter::Table() const {
    std::ostringstream out;
    out << "| Benchmark | Time per iteration | Per iteration |\n|---|---:|---|\n";
    for (const auto& line : lines_) {
        out << "| `" << line.Name << "` | " << line.Time << " | " << line.Counters << " |\n";
    }
    return out.str();
}

} // namespace bench
