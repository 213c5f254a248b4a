/*
 * Checks the arithmetic that ties a surface's logical size to the device pixels of the outputs it
 * is on. An output is described by its integer scale, its mode and its transform, and the
 * quarter-turn rule for the transform feeds the fullscreen and exactness checks too. Integer
 * scales multiply the logical size, while fractional ones count in 120ths and round. The exactness
 * tests then ask whether the resulting buffer matches the output's pixels one for one.
 */
#include "forms/wayland/Globals.h"

#include <gtest/gtest.h>
#include <vector>

using forms::TSize;
using namespace forms::wayland;

namespace {

TOutputInfo Output(int scale, TSize mode, std::int32_t transform = 0) {
    return {scale, mode, transform};
}

// Odd transforms are the quarter turns, so they swap width and height; a flip mirrors the image
// but leaves its size alone.
TEST(OutputScale, QuarterTurnsSwapTheDevicePixels) {
    const TSize mode{1920, 1080};
    // wl_output.transform: normal, 90, 180, 270, then the same four flipped.
    const std::vector<std::pair<std::int32_t, TSize>> cases{
        {0, {1920, 1080}}, {1, {1080, 1920}}, {2, {1920, 1080}}, {3, {1080, 1920}},
        {4, {1920, 1080}}, {5, {1080, 1920}}, {6, {1920, 1080}}, {7, {1080, 1920}}};
    for (const auto& [transform, pixels] : cases) {
        EXPECT_EQ(DevicePixels(Output(1, mode, transform)), pixels) << "transform " << transform;
    }
}

// The largest scale among the entered outputs wins; with none entered, the largest of the known
// ones, and 1 when that list is empty too. The cases hold pointers to the three locals, which must
// outlive them.
TEST(OutputScale, SurfaceScaleFollowsTheOutputsItIsOn) {
    const TOutputInfo one = Output(1, {1920, 1080});
    const TOutputInfo two = Output(2, {3840, 2160});
    const TOutputInfo three = Output(3, {5760, 3240});
    struct TCase {
        std::vector<const TOutputInfo*> Entered;
        std::vector<const TOutputInfo*> All;
        int Scale;
        const char* Why;
    };
    const std::vector<TCase> cases{
        {{}, {}, 1, "no output known yet"},
        {{}, {&one, &two}, 2, "not on any yet: the densest, so nothing starts blurred"},
        {{&one}, {&one, &two}, 1, "on the 100 % monitor only"},
        {{&two}, {&one, &two}, 2, "on the 200 % monitor only"},
        {{&one, &three}, {&one, &two, &three}, 3, "across two: the larger"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SurfaceScale(c.Entered, c.All), c.Scale) << c.Why;
    }
}

TEST(OutputScale, FullscreenSizeIsTheConfiguredOneOrTheOutputs) {
    const TOutputInfo output = Output(2, {3840, 2160});
    EXPECT_EQ(FullscreenLogicalSize({1920, 1080}, output), (TSize{1920, 1080}));
    EXPECT_EQ(FullscreenLogicalSize({0, 0}, output), (TSize{1920, 1080}));
    EXPECT_EQ(FullscreenLogicalSize({1920, 0}, output), (TSize{1920, 1080}))
        << "half a size is no size";
    // The turn makes 3840 x 2160 into 2160 x 3840, and scale 2 halves that to 1080 x 1920.
    EXPECT_EQ(FullscreenLogicalSize({0, 0}, Output(2, {3840, 2160}, 1)), (TSize{1080, 1920}));
}

TEST(OutputScale, DeviceSizeIsLogicalTimesScale) {
    EXPECT_EQ(DeviceSize({902, 651}, 2), (TSize{1804, 1302}));
    EXPECT_EQ(DeviceSize({900, 650}, 1), (TSize{900, 650}));
}

// Each side is logical * Scale120 / 120, so 1707 at 180 gives 2560.5, hence 2561.
TEST(OutputScale, FractionalScalesRoundEachSideHalfAwayFromZero) {
    struct TCase {
        TSize Logical;
        std::uint32_t Scale120;
        TSize Device;
        const char* Why;
    };
    const std::vector<TCase> cases{
        {{1920, 1080}, 120, {1920, 1080}, "100 %"},
        {{1280, 720}, 150, {1600, 900}, "125 %"},
        {{2560, 1440}, 180, {3840, 2160}, "150 % on a 4K panel"},
        {{1097, 617}, 210, {1920, 1080}, "175 %: 1919.75 x 1079.75"},
        {{1707, 960}, 180, {2561, 1440}, "2560.5 rounds up"},
        {{3, 1}, 100, {3, 1}, "2.5 rounds up, 0.83 to the nearest"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FractionalDeviceSize(c.Logical, c.Scale120), c.Device) << c.Why;
    }
}

TEST(OutputScale, AFractionalSurfaceIsExactWhenItsPixelsAreTheOutputs) {
    EXPECT_TRUE(
        DeviceSizeIsExact(FractionalDeviceSize({2560, 1440}, 180), Output(2, {3840, 2160})));
    // A 1440p panel at 150 % is 1706.67 logical pixels wide: no whole size gives 2560 back.
    EXPECT_FALSE(
        DeviceSizeIsExact(FractionalDeviceSize({1707, 960}, 180), Output(2, {2560, 1440})));
    // The size passed is already in device pixels, so the output's scale of 2 plays no part: only
    // the turned mode has to match.
    EXPECT_TRUE(DeviceSizeIsExact({1080, 1920}, Output(2, {1920, 1080}, 1)));
}

// Logical times scale must equal the turned mode: 800 x 600 at 2 asks for 1600 x 1200, which a
// 1200 x 900 mode cannot show pixel for pixel. An output with a 0 x 0 mode counts as exact.
TEST(OutputScale, ExactOnlyWhenEveryDevicePixelIsAddressed) {
    struct TCase {
        TSize Logical;
        int Scale;
        TOutputInfo Output;
        bool Exact;
        const char* Why;
    };
    const std::vector<TCase> cases{
        {{1920, 1080}, 1, Output(1, {1920, 1080}), true, "unscaled"},
        {{1920, 1080}, 2, Output(2, {3840, 2160}), true, "200 %"},
        {{902, 651}, 2, Output(2, {1804, 1302}), true, "200 % with odd logical sizes"},
        {{800, 600}, 2, Output(2, {1200, 900}), false, "150 % announced as 2"},
        {{2560, 1440}, 2, Output(2, {3840, 2160}), false, "150 % on a 4K panel"},
        {{500, 300}, 2, Output(2, {1001, 601}), false, "an odd mode cannot be halved"},
        {{1080, 1920}, 2, Output(2, {2160, 3840}, 3), false, "rotated, sizes not swapped back"},
        {{1080, 1920}, 2, Output(2, {3840, 2160}, 1), true, "rotated a quarter turn"},
        {{1920, 1080}, 1, Output(1, {0, 0}), true, "no mode known: nothing to compare"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ScaleIsExact(c.Logical, c.Scale, c.Output), c.Exact) << c.Why;
    }
}

} // namespace
