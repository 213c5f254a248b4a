/*
 * Moves a pointer by relative and absolute steps and checks the pixel it reports, which stays on
 * the screen while fractions of a pixel are kept between moves.
 */
#include "forms/console/PointerPosition.h"

#include <gtest/gtest.h>

using namespace forms;
using forms::console::TPointerPosition;

namespace {

TEST(PointerPosition, StartsInTheMiddleAndStaysOnTheScreen) {
    TPointerPosition pointer({1360, 765});
    // Half of 765 is 382.5, and the fraction is dropped.
    EXPECT_EQ(pointer.At(), (TPoint{680, 382}));
    pointer.Move(5000, 5000);
    EXPECT_EQ(pointer.At(), (TPoint{1359, 764})); // the last pixel, not one past it
    pointer.Move(-1e6, -0.5);
    EXPECT_EQ(pointer.At(), (TPoint{0, 764}));
    pointer.Move(0, -1e6);
    EXPECT_EQ(pointer.At(), (TPoint{0, 0}));
}

TEST(PointerPosition, SlowMotionAddsUp) {
    TPointerPosition pointer({100, 100});
    for (int i = 0; i < 10; ++i) {
        pointer.Move(0.25, -0.25);
    }
    // Ten steps of 0.25 make 2.5: 52.5 reads as 52 and 47.5 as 47. Rounding each step to whole
    // pixels would never leave 50.
    EXPECT_EQ(pointer.At(), (TPoint{52, 47}));
}

TEST(PointerPosition, AnAbsoluteDeviceMapsOntoTheWholeScreen) {
    TPointerPosition pointer({1024, 768});
    pointer.MoveTo(0.0, 0.0);
    EXPECT_EQ(pointer.At(), (TPoint{0, 0}));
    pointer.MoveTo(0.5, 0.25);
    EXPECT_EQ(pointer.At(), (TPoint{512, 192}));
    pointer.MoveTo(1.0, 1.0);
    EXPECT_EQ(pointer.At(), (TPoint{1023, 767}));
}

} // namespace
