#pragma once

#include "forms/wayland/Activation.h"
#include "forms/wayland/Handles.h"
#include "forms/wayland/Input.h"
#include "forms/wayland/Output.h"
#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "single-pixel-buffer-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <wayland-client.h>

namespace forms::wayland {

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
