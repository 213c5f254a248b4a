/*
 * Converts between an output's device pixels and the logical units of surfaces, for whole and
 * fractional scales. The functions keep no state, and those that compare with or derive from an
 * output go through DevicePixels, so that rotation is handled in one place.
 */
#include "forms/wayland/OutputScale.h"

#include <algorithm>

namespace forms::wayland {

namespace {

// Gives 0 for an empty list, which SurfaceScale raises to 1.
int LargestScale(std::span<const TOutputInfo* const> outputs) {
    int scale = 0;
    for (const TOutputInfo* output : outputs) {
        scale = std::max(scale, output->Scale);
    }
    return scale;
}

bool IsQuarterTurn(std::int32_t transform) {
    // 90, 270 and their flipped forms are the odd values of wl_output.transform.
    return (transform & 1) != 0;
}

} // namespace

// A 1920 x 1080 mode with transform 1 gives 1080 x 1920.
TSize DevicePixels(const TOutputInfo& output) {
    if (IsQuarterTurn(output.Transform)) {
        return {output.Mode.Height, output.Mode.Width};
    }
    return output.Mode;
}

int SurfaceScale(std::span<const TOutputInfo* const> entered,
                 std::span<const TOutputInfo* const> all) {
    const int scale = entered.empty() ? LargestScale(all) : LargestScale(entered);
    return std::max(scale, 1);
}

// One side of zero or less is enough to fall back to the output's size. The division drops any
// remainder.
TSize FullscreenLogicalSize(TSize configured, const TOutputInfo& output) {
    if (configured.Width > 0 && configured.Height > 0) {
        return configured;
    }
    const TSize device = DevicePixels(output);
    const int scale = std::max(output.Scale, 1);
    return {device.Width / scale, device.Height / scale};
}

TSize DeviceSize(TSize logical, int scale) {
    return {logical.Width * scale, logical.Height * scale};
}

// At scale120 = 150 a side of 1366 gives 204900 / 120 = 1707.5, which the added half turns into
// 1708. The product is taken in 64 bits so that it can't overflow before the division.
TSize FractionalDeviceSize(TSize logical, std::uint32_t scale120) {
    const auto scaled = [scale120](int side) {
        const std::int64_t times = std::int64_t{side} * scale120;
        return static_cast<int>((times + FractionDenominator / 2) / FractionDenominator);
    };
    return {scaled(logical.Width), scaled(logical.Height)};
}

bool DeviceSizeIsExact(TSize device, const TOutputInfo& output) {
    const TSize pixels = DevicePixels(output);
    if (pixels.Width <= 0 || pixels.Height <= 0) {
        return true; // nothing known to compare with
    }
    return device == pixels;
}

bool ScaleIsExact(TSize logical, int scale, const TOutputInfo& output) {
    return DeviceSizeIsExact(DeviceSize(logical, scale), output);
}

} // namespace forms::wayland
