#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One row of the table every benchmark writes: a measure on a screen, the floor's figure and
// Veskora's, their ratio, the target it is held to and whether it is met (both empty when the
// figure is only shown).
struct TRow {
    std::string Measure;
    std::string Screen;
    std::string Floor;
    std::string Veskora;
    std::string Ratio;
    std::string Target;
    std::string Met;
};

// value with decimals places.
[[nodiscard]] std::string Fixed(double value, int decimals);
// "W x H".
[[nodiscard]] std::string ScreenName(int width, int height);

// Veskora's figure against the floor's, held to at most limit times it (no target when limit
// is 0), or to a target of its own wording when target is given.
[[nodiscard]] TRow RatioRow(std::string measure, std::string screen, double floor, double veskora,
                            double limit, int decimals = 2, std::string target = {});
// A count held to an absolute limit (none when it has no limit).
[[nodiscard]] TRow CountRow(std::string measure, std::string screen, long floor, long veskora,
                            std::optional<long> limit);

// The markdown table: its head, and its rows (so that rows can be added to a table written
// before).
[[nodiscard]] std::string TableHead();
[[nodiscard]] std::string TableRows(const std::vector<TRow>& rows);

} // namespace bench
