#include "forms/wayland/OutputScale.h"

#include <algorithm>

namespace forms::wayland {

namespace {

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

bool ScaleIsExact(TSize logical, int scale, const TOutputInfo& output) {
    const TSize device = DevicePixels(output);
    if (device.Width <= 0 || device.Height <= 0) {
        return true; // nothing known to compare with
    }
    return DeviceSize(logical, scale) == device;
}

} // namespace forms::wayland
