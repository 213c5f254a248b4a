/*
 * Checks WithFullStop by byte order: '/' is 0x2F, just above the stop's 0x2E, and gains one, while
 * '-' at 0x2D and empty text do not.
 */
#include "forms/ErrorText.h"

#include <gtest/gtest.h>

TEST(ErrorText, FullStopFollowsOnlyCharactersThatSortAboveIt) {
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"", ""},     {"x", "x."},   {"x.", "x."},          {"x ", "x "},
        {"x!", "x!"}, {"x)", "x)"},  {"x?", "x?."},         {"1", "1."},
        {"x-", "x-"}, {"x/", "x/."}, {"エラー", "エラー."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::WithFullStop(c.In), c.Out) << '"' << c.In << '"';
    }
}
