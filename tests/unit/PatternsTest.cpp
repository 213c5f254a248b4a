#include "patterns/Patterns.h"

#include "ExpectedPatterns.h"
#include "patterns/GridLines.h"

#include <gtest/gtest.h>
#include <vector>

using namespace patterns;

TEST(Patterns, TableHoldsTheFifteenColourWordsInOrder) {
    for (std::size_t i = 0; i < ExpectedPatternWords.size(); ++i) {
        EXPECT_EQ(PatternColors.at(i), ExpectedPatternWords.at(i)) << "pattern " << i;
    }
    EXPECT_EQ(PatternColors.size(), ExpectedPatternWords.size());
    // Byte order: blue is the third byte, so 11 is light blue and 12 orange.
    EXPECT_EQ((PatternColors[11] >> 16U) & 0xFFU, 0xFFU);
    EXPECT_EQ(PatternColors[12] & 0xFFU, 0xFFU);
}

TEST(Patterns, StepsWalkTheSequenceWithClampsAtBothEnds) {
    constexpr Step F = Step::Forward;
    constexpr Step B = Step::Back;
    constexpr Step S = Step::Stay;
    struct TStop {
        Step Taken;
        int Index;
        bool Grid;
        ColorWord Grid_Color;
    };
    // From the start: none, back past the start, forward to the end and past it, back again.
    const TStop walk[] = {
        {S, 0, false, 0},          {B, 0, false, 0},          {F, 1, false, 0},
        {F, 2, false, 0},          {F, 3, false, 0},          {F, 4, false, 0},
        {F, 5, false, 0},          {F, 6, false, 0},          {F, 7, false, 0},
        {F, 8, false, 0},          {F, 9, false, 0},          {F, 10, false, 0},
        {F, 11, false, 0},         {F, 12, false, 0},         {F, 13, true, 0x00FFFFFF},
        {F, 14, true, 0x00000000}, {F, 14, true, 0x00000000}, {S, 14, true, 0x00000000},
        {B, 13, true, 0x00FFFFFF}, {B, 12, false, 0},         {S, 12, false, 0},
    };
    PatternIndex = 0;
    EXPECT_EQ(FirstColor(), 0x00FF0000U);
    EXPECT_EQ(CurrentColor(), 0x00FF0000U);
    for (const TStop& s : walk) {
        ApplyStep(s.Taken);
        EXPECT_EQ(PatternIndex, s.Index) << "step " << static_cast<int>(s.Taken);
        EXPECT_EQ(CurrentColor(), ExpectedPatternWords.at(static_cast<std::size_t>(s.Index)));
        EXPECT_EQ(GridWanted(), s.Grid) << "at " << s.Index;
        if (s.Grid) {
            EXPECT_EQ(GridColor(), s.Grid_Color) << "at " << s.Index;
        }
    }
    // The first colour is position 0, wherever the walk stands.
    EXPECT_EQ(FirstColor(), 0x00FF0000U);
    for (int i = 0; i < 12; ++i) {
        ApplyStep(Step::Back);
    }
    EXPECT_EQ(PatternIndex, 0);
}

// Lines at 0 and every side div 8 while inside the side; a side too short for eighths gets
// the line at 0 alone, and no side gets none.
TEST(GridLines, FallEveryEighthFromZeroInsideTheWindow) {
    using Lines = std::vector<int>;
    struct TCase {
        int Width;
        int Height;
        Lines Columns;
        Lines Rows;
    };
    const TCase cases[] = {
        {800, 600, {0, 100, 200, 300, 400, 500, 600, 700}, {0, 75, 150, 225, 300, 375, 450, 525}},
        {900,
         650,
         {0, 112, 224, 336, 448, 560, 672, 784, 896},
         {0, 81, 162, 243, 324, 405, 486, 567, 648}},
        {8, 15, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {17, 7, {0, 2, 4, 6, 8, 10, 12, 14, 16}, {0}},
        {1, 0, {0}, {}},
        {-4, 3, {}, {0}},
    };
    for (const auto& c : cases) {
        const GridLines grid = GridLinesFor(c.Width, c.Height);
        EXPECT_EQ(grid.Width, c.Width);
        EXPECT_EQ(grid.Height, c.Height);
        EXPECT_EQ(grid.Columns, c.Columns) << c.Width << "x" << c.Height;
        EXPECT_EQ(grid.Rows, c.Rows) << c.Width << "x" << c.Height;
    }
}
