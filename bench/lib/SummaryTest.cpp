#include "Summary.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct TCase {
    std::vector<double> Values;
    double Median;
    double P90;
    double Max;
};

// Unsorted input on purpose; an even count takes the mean of the middle two, the 90th
// percentile is the nearest rank (never interpolated, never past the largest).
TEST(ProbeSummary, MedianP90AndMaxOfTables) {
    const std::vector<TCase> cases{
        {{5.0}, 5.0, 5.0, 5.0},
        {{3.0, 1.0}, 2.0, 3.0, 3.0},
        {{9, 1, 8, 2, 7, 3, 6, 4, 5, 10}, 5.5, 9.0, 10.0},
        {{4, 1, 3, 2, 11, 5, 6, 7, 8, 9, 10}, 6.0, 10.0, 11.0},
    };
    for (const auto& c : cases) {
        const auto s = bench::Summarize(c.Values);
        EXPECT_EQ(s.Count, c.Values.size());
        EXPECT_DOUBLE_EQ(s.Median, c.Median) << c.Values.size() << " values";
        EXPECT_DOUBLE_EQ(s.P90, c.P90) << c.Values.size() << " values";
        EXPECT_DOUBLE_EQ(s.Max, c.Max) << c.Values.size() << " values";
    }
}

TEST(ProbeSummary, NothingMeasuredGivesZeros) {
    const auto s = bench::Summarize({});
    EXPECT_EQ(s.Count, 0U);
    EXPECT_EQ(s.Median, 0.0);
    EXPECT_EQ(s.Max, 0.0);
}

} // namespace
