/*
 * Checks that OrderCards puts the flagged card first and sorts the others by the number in their
 * path.
 */
#include "forms/console/CardOrder.h"

#include <gtest/gtest.h>

using forms::console::OrderCards;
using forms::console::TCard;

namespace {

std::vector<std::string> PathsOf(const std::vector<TCard>& cards) {
    std::vector<std::string> paths;
    paths.reserve(cards.size());
    for (const TCard& card : cards) {
        paths.push_back(card.Path);
    }
    return paths;
}

TEST(CardOrder, TheFirmwaresCardFirstThenByNumber) {
    // Sorted as text, card10 would come before card2; by number 2 precedes 10. The flagged card1
    // even passes card0.
    const std::vector<TCard> cards{{"/dev/dri/card10", false},
                                   {"/dev/dri/card2", false},
                                   {"/dev/dri/card1", true},
                                   {"/dev/dri/card0", false}};
    EXPECT_EQ(PathsOf(OrderCards(cards)),
              (std::vector<std::string>{"/dev/dri/card1", "/dev/dri/card0", "/dev/dri/card2",
                                        "/dev/dri/card10"}));
}

} // namespace
