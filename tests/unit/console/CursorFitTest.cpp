#include "forms/console/CursorFit.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace forms;
using forms::console::CursorBufferSize;
using forms::console::HasCursorPlane;
using forms::console::TPlaneState;

namespace {

TEST(CursorFit, TheBufferIsTheDevicesSizeWhenTheArrowFits) {
    const std::vector<std::pair<TSize, std::optional<TSize>>> cases{
        {{24, 24}, TSize{64, 64}}, // the common theme size
        {{64, 64}, TSize{64, 64}}, // exactly the device's
        {{65, 32}, std::nullopt},  // a side too many: no arrow rather than a cropped one
        {{48, 128}, std::nullopt}, {{0, 0}, std::nullopt}, // a theme file with an empty image
    };
    for (const auto& [image, buffer] : cases) {
        EXPECT_EQ(CursorBufferSize({64, 64}, image), buffer) << image.Width << "x" << image.Height;
    }
    EXPECT_EQ(CursorBufferSize({256, 256}, {96, 96}), (TSize{256, 256}));
}

TEST(CursorFit, ADeviceThatNamesNoSizeTakesSixtyFour) {
    EXPECT_EQ(CursorBufferSize({0, 0}, {32, 32}), (TSize{64, 64}));
    EXPECT_FALSE(CursorBufferSize({0, 0}, {72, 72}));
}

TEST(CursorFit, OnlyACursorPlaneOfTheCrtcItselfCounts) {
    const std::vector<TPlaneState> planes{{false, 0b11}, {true, 0b10}};
    EXPECT_TRUE(HasCursorPlane(planes, 1));
    EXPECT_FALSE(HasCursorPlane(planes, 0)); // only a primary plane there, as on bochs
    EXPECT_FALSE(HasCursorPlane({}, 0));
    EXPECT_FALSE(HasCursorPlane(planes, 40));
}

} // namespace
