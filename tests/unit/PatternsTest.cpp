#include "patterns/Patterns.h"

#include "ExpectedPatterns.h"

#include <gtest/gtest.h>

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

TEST(Patterns, PressesWalkTheSequenceWithClampsAtBothEnds) {
    struct Step {
        int Button;
        int Index;
        bool Grid;
        ColorWord Grid_Color;
    };
    // From the start: middle, left past the start, right to the end and past it, left back.
    const Step walk[] = {
        {2, 0, false, 0},          {0, 0, false, 0},          {1, 1, false, 0},
        {1, 2, false, 0},          {1, 3, false, 0},          {1, 4, false, 0},
        {1, 5, false, 0},          {1, 6, false, 0},          {1, 7, false, 0},
        {1, 8, false, 0},          {1, 9, false, 0},          {1, 10, false, 0},
        {1, 11, false, 0},         {1, 12, false, 0},         {1, 13, true, 0x00FFFFFF},
        {1, 14, true, 0x00000000}, {1, 14, true, 0x00000000}, {2, 14, true, 0x00000000},
        {0, 13, true, 0x00FFFFFF}, {0, 12, false, 0},         {7, 12, false, 0},
        {-1, 12, false, 0},
    };
    PatternIndex = 0;
    EXPECT_EQ(FirstColor(), 0x00FF0000U);
    EXPECT_EQ(CurrentColor(), 0x00FF0000U);
    for (const Step& s : walk) {
        ApplyButtonPress(s.Button);
        EXPECT_EQ(PatternIndex, s.Index) << "button " << s.Button;
        EXPECT_EQ(CurrentColor(), ExpectedPatternWords.at(static_cast<std::size_t>(s.Index)));
        EXPECT_EQ(GridWanted(), s.Grid) << "at " << s.Index;
        if (s.Grid) {
            EXPECT_EQ(GridColor(), s.Grid_Color) << "at " << s.Index;
        }
    }
    // The first colour is position 0, wherever the walk stands.
    EXPECT_EQ(FirstColor(), 0x00FF0000U);
    for (int i = 0; i < 12; ++i) {
        ApplyButtonPress(0);
    }
    EXPECT_EQ(PatternIndex, 0);
}
