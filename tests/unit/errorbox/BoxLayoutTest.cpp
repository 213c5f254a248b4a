/*
 * Lays out an error box for three text sizes on three monitors, one of them at negative
 * coordinates, and checks every pairing for centring, containment and order of the parts. The
 * empty text of width 0 must satisfy the same checks.
 */
#include "forms/errorbox/BoxLayout.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using forms::TRect;
using forms::TSize;
using forms::errorbox::LayOutBox;

namespace {

// Parts are measured from the box's own corner, so the bounds are 0 and the box's width and height
// even where Box.Left is negative.
[[nodiscard]] bool Inside(const TRect& part, const TRect& box) {
    return part.Left >= 0 && part.Top >= 0 && part.Right <= box.Width() &&
           part.Bottom <= box.Height();
}

TEST(BoxLayout, CentredOnTheOwnersMonitorWithEveryPartInside) {
    const std::vector<TRect> monitors{
        {0, 0, 1920, 1080}, {1920, 0, 4480, 1440}, {-1280, 200, 0, 1224}};
    const std::vector<TSize> texts{{0, 17}, {120, 17}, {520, 340}};
    for (const auto& monitor : monitors) {
        for (const auto& text : texts) {
            const auto layout = LayOutBox(text, {20, 17}, monitor);
            const int centreX = layout.Box.Left + layout.Box.Width() / 2;
            const int centreY = layout.Box.Top + layout.Box.Height() / 2;
            // Halving odd sizes loses up to a pixel: a box 101 wide at left 909 has its centre at
            // 959, against 960 on a 1920 monitor.
            EXPECT_LE(std::abs(centreX - (monitor.Left + monitor.Width() / 2)), 1);
            EXPECT_LE(std::abs(centreY - (monitor.Top + monitor.Height() / 2)), 1);
            EXPECT_TRUE(Inside(layout.Icon, layout.Box));
            EXPECT_TRUE(Inside(layout.Text, layout.Box));
            EXPECT_TRUE(Inside(layout.Button, layout.Box));
            EXPECT_GE(layout.Text.Left, layout.Icon.Right) << "text beside the stop sign";
            EXPECT_GE(layout.Button.Top, std::max(layout.Text.Bottom, layout.Icon.Bottom))
                << "button below the message";
        }
    }
}

} // namespace
