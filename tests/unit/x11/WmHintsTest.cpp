/*
 * Checks the 32-bit words built for a window's size hints and icon. In the hints, word 0 holds
 * flags that say which later words count, words 1 to 4 hold position and size, and words 5 to 8
 * the minimum and maximum size.
 */
#include "forms/xcb/WmHints.h"

#include <gtest/gtest.h>
#include <vector>

using forms::TIcon;
using forms::TRect;
using namespace forms::xcb;

namespace {

constexpr std::uint32_t USPosition = 1, USSize = 2, PPosition = 4, PSize = 8, PMinSize = 16,
                        PMaxSize = 32;

TEST(WmHints, NormalHintsPlaceTheWindowWhereAsked) {
    // A monitor right of the origin: a window manager must see a user-chosen position there.
    const auto hints = NormalHints(TRect{1920, 0, 4480, 1440}, false);
    // Compared whole, so a window that is not fixed must carry no size limits.
    EXPECT_EQ(hints[0], USPosition | USSize | PPosition | PSize);
    EXPECT_EQ((std::vector<std::uint32_t>{hints[1], hints[2], hints[3], hints[4]}),
              (std::vector<std::uint32_t>{1920, 0, 2560, 1440}));
}

TEST(WmHints, FixedSizeHintsPinMinimumAndMaximum) {
    const auto hints = NormalHints(TRect{10, 20, 310, 140}, true);
    // Equal limits, 310 - 10 = 300 by 140 - 20 = 120, leave no room to resize.
    EXPECT_EQ(hints[0] & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ((std::vector<std::uint32_t>{hints[5], hints[6], hints[7], hints[8]}),
              (std::vector<std::uint32_t>{300, 120, 300, 120}));
}

TEST(WmHints, IconPropertyIsSizeThenPixels) {
    EXPECT_TRUE(IconProperty(TIcon{}).empty());
    const TIcon icon{2, 1, {0xFF0000FF, 0x00000000}};
    EXPECT_EQ(IconProperty(icon), (std::vector<std::uint32_t>{2, 1, 0xFF0000FF, 0x00000000}));
}

} // namespace
