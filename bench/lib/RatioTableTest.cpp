/*
 * Pins the exact text of the cells: ratios and targets, the verdict at and beyond a limit, and one
 * whole markdown row.
 */
#include "RatioTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A target is met only against a measured floor; a figure without a target is only shown.
TEST(RatioTable, RatiosAgainstTheirTargets) {
    struct TCase {
        double Floor;
        double Veskora;
        double Limit;
        std::string Ratio;
        std::string Target;
        std::string Met;
    };
    // In order: exactly at the limit, which still counts as met (halving 2.6 gives the same double
    // as 1.3), just over it, no floor to compare with, and no limit.
    const std::vector<TCase> cases{
        {2.0, 2.6, 1.3, "1.30x", "≤ 1.3x", "yes"},
        {2.0, 2.7, 1.3, "1.35x", "≤ 1.3x", "**no**"},
        {0.0, 1.0, 2.0, "-", "≤ 2.0x", "**no**"},
        {2.0, 9.0, 0.0, "4.50x", "", ""},
    };
    for (const auto& c : cases) {
        const auto row = bench::RatioRow("m", "s", c.Floor, c.Veskora, c.Limit);
        EXPECT_EQ(row.Ratio, c.Ratio) << c.Veskora << " against " << c.Floor;
        EXPECT_EQ(row.Target, c.Target) << c.Veskora << " against " << c.Floor;
        EXPECT_EQ(row.Met, c.Met) << c.Veskora << " against " << c.Floor;
    }
    // A wording of its own replaces the one made from the limit.
    EXPECT_EQ(bench::RatioRow("m", "s", 10, 12, 1.5, 0, "≤ floor + 2 frames").Target,
              "≤ floor + 2 frames");
}

TEST(RatioTable, CountsAndTheMarkdown) {
    // A limit of 0 is a real target here, unlike in RatioRow, where 0 means none; only nullopt
    // leaves Met empty.
    EXPECT_EQ(bench::CountRow("m", "s", 3, 0, 0).Met, "yes");
    EXPECT_EQ(bench::CountRow("m", "s", 0, 3, 2).Met, "**no**");
    EXPECT_EQ(bench::CountRow("m", "s", 0, 3, 2).Target, "≤ 2");
    EXPECT_EQ(bench::CountRow("m", "s", 0, 3, std::nullopt).Met, "");
    // Two decimals come from the default argument.
    EXPECT_EQ(bench::TableRows(
                  {bench::RatioRow("Press (ms)", bench::ScreenName(800, 600), 1.0, 1.25, 1.3)}),
              "| Press (ms) | 800 x 600 | 1.00 | 1.25 | 1.25x | ≤ 1.3x | yes |\n");
}

} // namespace
