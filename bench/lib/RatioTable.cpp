/*
 * Turns figures into the cells of a markdown table, all as text. RatioRow and CountRow make the
 * rows and decide whether a target is met; TableHead and TableRows only lay them out. The head's
 * seven columns and the order of cells in TableRows have to stay in step.
 */
#include "RatioTable.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <utility>

namespace bench {

namespace {

std::string YesNo(bool met) {
    return met ? "yes" : "**no**";
}

} // namespace

std::string Fixed(double value, int decimals) {
    // Text longer than 63 characters is cut short, never written past the array.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string ScreenName(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

TRow RatioRow(std::string measure, std::string screen, double floor, double veskora, double limit,
              int decimals, std::string target) {
    // Judged unrounded: 2.604 against 2 is shown as "1.30x" but misses a limit of 1.3. Without a
    // floor the 0 is only a filler, as the cell shows "-" and a held target counts as missed.
    const double ratio = floor > 0 ? veskora / floor : 0;
    const bool held = limit > 0;
    if (held && target.empty()) {
        target = "≤ " + Fixed(limit, 1) + "x";
    }
    return {std::move(measure),
            std::move(screen),
            Fixed(floor, decimals),
            Fixed(veskora, decimals),
            floor > 0 ? Fixed(ratio, 2) + "x" : "-",
            held ? std::move(target) : "",
            held ? YesNo(floor > 0 && ratio <= limit) : ""};
}

TRow CountRow(std::string measure, std::string screen, long floor, long veskora,
              std::optional<long> limit) {
    TRow row{std::move(measure),
             std::move(screen),
             std::to_string(floor),
             std::to_string(veskora),
             "",
             "",
             ""};
    if (limit) {
        // A limit of 0 reads as a plain "0", since a count cannot fall below it.
        row.Target = *limit == 0 ? "0" : "≤ " + std::to_string(*limit);
        row.Met = YesNo(veskora <= *limit);
    }
    return row;
}

std::string TableHead() {
    return "| Measure | Screen | Floor | Veskora | Veskora / floor | Target | Met |\n"
           "|---|---|---:|---:|---:|---|---|\n";
}

std::string TableRows(const std::vector<TRow>& rows) {
    std::ostringstream out;
    for (const auto& r : rows) {
        out << "| " << r.Measure << " | " << r.Screen << " | " << r.Floor << " | " << r.Veskora
            << " | " << r.Ratio << " | " << r.Target << " | " << r.Met << " |\n";
    }
    return out.str();
}

} // namespace bench
