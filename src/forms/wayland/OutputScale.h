#pragma once

#include "forms/Rect.h"

#include <cstdint>
#include <span>

namespace forms::wayland {

// What an output tells its clients about its pixels.
struct TOutputInfo {
    int Scale = 1;              // wl_output.scale: integer, at least 1
    TSize Mode;                 // current mode in device pixels, before the output's transform
    std::int32_t Transform = 0; // wl_output.transform
};

// The output's pixels as the user sees them: a quarter turn swaps width and height.
[[nodiscard]] TSize DevicePixels(const TOutputInfo& output);

// The buffer scale for a surface: the largest scale among the outputs it is on, or among all
// outputs while it is on none yet, so that no output gets fewer pixels than it has.
[[nodiscard]] int SurfaceScale(std::span<const TOutputInfo* const> entered,
                               std::span<const TOutputInfo* const> all);

// The compositor's surface size (logical units) for a fullscreen surface: what the configure
// said, or, when it leaves the size to us (0 x 0), the output's own size in logical units.
[[nodiscard]] TSize FullscreenLogicalSize(TSize configured, const TOutputInfo& output);

[[nodiscard]] TSize DeviceSize(TSize logical, int scale);

// wp_fractional_scale_v1 sends scales in 120ths.
inline constexpr std::uint32_t FractionDenominator = 120;

// Device pixels for a toplevel at a fractional scale: each side times scale120 / 120, rounded
// half away from zero, as the protocol has compositors size toplevels.
[[nodiscard]] TSize FractionalDeviceSize(TSize logical, std::uint32_t scale120);

// True when a fullscreen surface of device pixels covers the output's pixels one to one.
[[nodiscard]] bool DeviceSizeIsExact(TSize device, const TOutputInfo& output);

// True when a fullscreen surface at this scale addresses every device pixel of the output one
// to one; false when the compositor scales by a fraction (it then announces the next integer
// scale and resamples our buffer), so a one-pixel line may come out blurred or doubled.
[[nodiscard]] bool ScaleIsExact(TSize logical, int scale, const TOutputInfo& output);

} // namespace forms::wayland
