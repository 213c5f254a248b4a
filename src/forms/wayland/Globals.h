#pragma once

#include "forms/Rect.h"
#include "forms/wayland/Handles.h"
#include "forms/wayland/Input.h"
#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "single-pixel-buffer-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include <wayland-client.h>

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

// One monitor as the compositor describes it; Changed runs after each complete update.
class TOutput {
  public:
    TOutput(wl_output* output, std::uint32_t name, std::function<void()> changed);
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;
    ~TOutput();

    [[nodiscard]] wl_output* Object() const { return output_; }
    [[nodiscard]] std::uint32_t Name() const { return name_; }
    [[nodiscard]] const TOutputInfo& Info() const { return info_; }

  private:
    struct TListener;

    wl_output* output_;
    std::uint32_t name_;
    std::function<void()> changed_;
    TOutputInfo info_;
    TOutputInfo pending_;
};

// The launcher's activation token (XDG_ACTIVATION_TOKEN), handed back to the compositor with
// the first surface we show, so that a compositor that gives the keyboard only to windows a
// user asked for gives it to ours.
class TActivation {
  public:
    // Takes the token out of the environment, so that nothing started from here inherits it.
    TActivation();

    // The compositor offers xdg_activation_v1.
    void Bind(xdg_activation_v1* activation) { activation_.reset(activation); }
    // surface has shown its first frame (a compositor ignores requests for a surface not yet
    // mapped): activates it with the token, once.
    void Shown(wl_surface* surface);

  private:
    TWlPtr<xdg_activation_v1> activation_;
    std::string token_; // empty once used, or when the launcher gave none
};

// The compositor's globals we use, bound once at start; outputs and the seat may come and go.
class TRegistry {
  public:
    // Throws EWindowSystemError when something without which no window can be shown is missing.
    TRegistry(wl_display* display, TInput& input, std::function<void()> outputsChanged);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry();

    [[nodiscard]] wl_compositor* Compositor() const { return compositor_.get(); }
    [[nodiscard]] wl_shm* Shm() const { return shm_.get(); }
    [[nodiscard]] xdg_wm_base* WmBase() const { return wmBase_.get(); }
    // Null where the compositor has no subsurfaces.
    [[nodiscard]] wl_subcompositor* Subcompositor() const { return subcompositor_.get(); }
    // Null where the compositor offers no viewporter.
    [[nodiscard]] wp_viewporter* Viewporter() const { return viewporter_.get(); }
    // Null where the compositor makes no one-pixel buffers of its own.
    [[nodiscard]] wp_single_pixel_buffer_manager_v1* SinglePixel() const {
        return singlePixel_.get();
    }
    // Null where the compositor sends no fractional scales.
    [[nodiscard]] wp_fractional_scale_manager_v1* FractionalScale() const {
        return fractionalScale_.get();
    }
    // Null where the compositor cannot draw title bars for us (GNOME).
    [[nodiscard]] zxdg_decoration_manager_v1* Decorations() const { return decorations_.get(); }
    // Null where the compositor cannot be kept from going idle.
    [[nodiscard]] zwp_idle_inhibit_manager_v1* IdleInhibit() const { return idleInhibit_.get(); }
    // The launcher's token, used where the compositor offers activation.
    [[nodiscard]] TActivation& Activation() const { return *activation_; }
    // Null without a seat.
    [[nodiscard]] TSeat* Seat() const { return seat_.get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<TOutput>>& Outputs() const { return outputs_; }
    [[nodiscard]] const TOutput* OutputOf(const wl_output* output) const;

  private:
    struct TListener;
    void Add(std::uint32_t name, const char* interface, std::uint32_t version);
    void Remove(std::uint32_t name);

    wl_display* display_;
    TInput& input_;
    std::function<void()> outputsChanged_;
    TWlPtr<wl_registry> registry_;
    TWlPtr<wl_compositor> compositor_;
    TWlPtr<wl_shm> shm_;
    TWlPtr<xdg_wm_base> wmBase_;
    TWlPtr<wl_subcompositor> subcompositor_;
    TWlPtr<wp_viewporter> viewporter_;
    TWlPtr<wp_single_pixel_buffer_manager_v1> singlePixel_;
    TWlPtr<wp_fractional_scale_manager_v1> fractionalScale_;
    TWlPtr<zxdg_decoration_manager_v1> decorations_;
    TWlPtr<zwp_idle_inhibit_manager_v1> idleInhibit_;
    std::unique_ptr<TActivation> activation_ = std::make_unique<TActivation>();
    std::unique_ptr<TSeat> seat_;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> pendingSeat_; // name, version
    std::vector<std::unique_ptr<TOutput>> outputs_;
};

} // namespace forms::wayland
