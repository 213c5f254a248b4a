#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace bench {

// The console's report as usual, and the same runs kept for a markdown table afterwards.
class TMarkdownReporter final : public benchmark::ConsoleReporter {
  public:
    TMarkdownReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& reports) override;
    [[nodiscard]] std::string Table() const;

  private:
    struct TLine {
        std::string Name;
        std::string Time;
        std::string Counters;
    };
    std::vector<TLine> lines_;
};

} // namespace bench
