#include "forms/wayland/Toplevel.h"

#include "forms/wayland/Frames.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <utility>

namespace forms::wayland {

namespace {

void DamageAll(wl_surface* surface) {
    if (wl_surface_get_version(surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
    }
}

} // namespace

struct TToplevel::TListener {
    static TToplevel& Of(void* data) { return *static_cast<TToplevel*>(data); }

    static void Enter(void* data, wl_surface* /*surface*/, wl_output* output) {
        Of(data).Enter(output);
    }
    static void Leave(void* data, wl_surface* /*surface*/, wl_output* output) {
        Of(data).Leave(output);
    }
    static void SurfaceConfigure(void* data, xdg_surface* /*surface*/, std::uint32_t serial) {
        Of(data).Configure(serial);
    }
    static void ToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                                  std::int32_t height, wl_array* /*states*/) {
        Of(data).pendingSize_ = {width, height};
    }
    static void Close(void* data, xdg_toplevel* /*toplevel*/) {
        Of(data).input_.CloseAsked(Of(data).params_.Handle);
    }
    static void Bounds(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*width*/,
                       std::int32_t /*height*/) {}
    static void Capabilities(void* /*data*/, xdg_toplevel* /*toplevel*/,
                             wl_array* /*capabilities*/) {}

    static void PreferredScale(void* data, wp_fractional_scale_v1* /*scale*/,
                               std::uint32_t scale120) {
        Of(data).PreferredScale(scale120);
    }

    static constexpr wl_surface_listener SurfaceTable{.enter = Enter, .leave = Leave};
    static constexpr wp_fractional_scale_v1_listener FractionalTable{.preferred_scale =
                                                                         PreferredScale};
    static constexpr xdg_surface_listener XdgSurfaceTable{.configure = SurfaceConfigure};
    static constexpr xdg_toplevel_listener ToplevelTable{
        .configure = ToplevelConfigure,
        .close = Close,
        .configure_bounds = Bounds,
        .wm_capabilities = Capabilities,
    };
};

TToplevel::TToplevel(const TRegistry& registry, TInput& input, TToplevelParams params)
    : registry_(registry), input_(input), params_(std::move(params)),
      surface_(wl_compositor_create_surface(registry.Compositor())) {
    wl_surface_add_listener(surface_.get(), &TListener::SurfaceTable, this);
    if (registry.Viewporter() != nullptr) {
        viewport_.reset(wp_viewporter_get_viewport(registry.Viewporter(), surface_.get()));
        // Only the test window needs every device pixel; a box at the integer scale is fine.
        if (params_.Fullscreen && registry.FractionalScale() != nullptr) {
            fractionalScale_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
                registry.FractionalScale(), surface_.get()));
            wp_fractional_scale_v1_add_listener(fractionalScale_.get(), &TListener::FractionalTable,
                                                this);
        }
    }
    UpdateScale();
    const TOutputInfo* output = MainOutput();
    logical_ =
        params_.Fullscreen && output != nullptr ? FullscreenLogicalSize({}, *output) : params_.Size;
}

TToplevel::~TToplevel() {
    Hide();
    DropLineLayer();
    fractionalScale_.reset();
    viewport_.reset();
    surface_.reset();
}

void TToplevel::Show() {
    if (toplevel_) {
        return;
    }
    xdgSurface_.reset(xdg_wm_base_get_xdg_surface(registry_.WmBase(), surface_.get()));
    xdg_surface_add_listener(xdgSurface_.get(), &TListener::XdgSurfaceTable, this);
    toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
    xdg_toplevel_add_listener(toplevel_.get(), &TListener::ToplevelTable, this);
    xdg_toplevel_set_title(toplevel_.get(), params_.Title.c_str());
    xdg_toplevel_set_app_id(toplevel_.get(), params_.AppId.c_str());
    if (params_.Parent != nullptr && params_.Parent->toplevel_) {
        xdg_toplevel_set_parent(toplevel_.get(), params_.Parent->toplevel_.get());
    }
    if (params_.Fullscreen) {
        // No output named: the compositor puts it where the user works.
        xdg_toplevel_set_fullscreen(toplevel_.get(), nullptr);
    } else {
        // A caption with the title where the compositor draws one (there is no toolkit here
        // to draw it); GNOME draws none, and the box is then its face alone.
        if (registry_.Decorations() != nullptr) {
            decoration_.reset(zxdg_decoration_manager_v1_get_toplevel_decoration(
                registry_.Decorations(), toplevel_.get()));
            zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                                 ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
        // A fixed size tells tiling compositors this is a dialog to float.
        xdg_toplevel_set_min_size(toplevel_.get(), params_.Size.Width, params_.Size.Height);
        xdg_toplevel_set_max_size(toplevel_.get(), params_.Size.Width, params_.Size.Height);
    }
    if (registry_.IdleInhibit() != nullptr) {
        idleInhibitor_.reset(
            zwp_idle_inhibit_manager_v1_create_inhibitor(registry_.IdleInhibit(), surface_.get()));
    }
    // No buffer yet: the first one waits for the compositor's configure.
    wl_surface_commit(surface_.get());
    configured_ = false;
    presented_ = false;
}

void TToplevel::Hide() {
    if (!toplevel_) {
        return;
    }
    DropLineLayer();
    idleInhibitor_.reset();
    decoration_.reset();
    toplevel_.reset();
    xdgSurface_.reset();
    wl_surface_attach(surface_.get(), nullptr, 0, 0);
    wl_surface_commit(surface_.get());
    configured_ = false;
    presented_ = false;
}

TSize TToplevel::DeviceSize() const {
    return Fractional() ? FractionalDeviceSize(logical_, scale120_)
                        : wayland::DeviceSize(logical_, scale_);
}

double TToplevel::PixelScale() const {
    return Fractional() ? static_cast<double>(scale120_) / FractionDenominator : scale_;
}

void TToplevel::Present(TShmBuffer& buffer, bool stretched) {
    if (!configured_ || !toplevel_) {
        return;
    }
    wl_surface* surface = surface_.get();
    if (stretched && viewport_) {
        Stretch(SmallBufferSource(buffer.Size()));
    } else if (Fractional()) {
        // Device pixels shown on the logical size: one buffer pixel to one panel pixel.
        wl_surface_set_buffer_scale(surface, 1);
        const wl_fixed_t unset = wl_fixed_from_int(-1);
        wp_viewport_set_source(viewport_.get(), unset, unset, unset, unset);
        wp_viewport_set_destination(viewport_.get(), logical_.Width, logical_.Height);
    } else {
        wl_surface_set_buffer_scale(surface, scale_);
        if (viewport_) {
            const wl_fixed_t unset = wl_fixed_from_int(-1);
            wp_viewport_set_source(viewport_.get(), unset, unset, unset, unset);
            wp_viewport_set_destination(viewport_.get(), -1, -1);
        }
    }
    Commit(buffer.Buffer());
    buffer.MarkBusy();
}

void TToplevel::PresentLines(TShmBuffer& columns, TShmBuffer* rows) {
    if (!configured_ || !toplevel_ || !viewport_) {
        return;
    }
    if (rows != nullptr) {
        wl_surface* layer = LineLayer();
        const TRect source = RowStripSource(rows->Size());
        wp_viewport_set_source(lineViewport_.get(), wl_fixed_from_int(source.Left),
                               wl_fixed_from_int(source.Top), wl_fixed_from_int(source.Width()),
                               wl_fixed_from_int(source.Height()));
        wp_viewport_set_destination(lineViewport_.get(), logical_.Width, logical_.Height);
        wl_surface_attach(layer, rows->Buffer(), 0, 0);
        DamageAll(layer);
        // A synchronized subsurface: this waits for the window's own commit below.
        wl_surface_commit(layer);
        rows->MarkBusy();
        linesShown_ = true;
    } else {
        ClearLines();
    }
    Stretch(ColumnStripSource(columns.Size()));
    Commit(columns.Buffer(), true);
    columns.MarkBusy();
}

bool TToplevel::PresentSinglePixel(wl_buffer* buffer) {
    if (!configured_ || !toplevel_ || !viewport_) {
        return false;
    }
    Stretch(RectOfSize({1, 1}));
    Commit(buffer);
    return true;
}

// The given part of the buffer over the whole surface, whatever the scale.
void TToplevel::Stretch(const TRect& source) {
    wl_surface_set_buffer_scale(surface_.get(), 1);
    wp_viewport_set_source(viewport_.get(), wl_fixed_from_int(source.Left),
                           wl_fixed_from_int(source.Top), wl_fixed_from_int(source.Width()),
                           wl_fixed_from_int(source.Height()));
    wp_viewport_set_destination(viewport_.get(), logical_.Width, logical_.Height);
}

wl_surface* TToplevel::LineLayer() {
    if (!lineSurface_) {
        wl_compositor* compositor = registry_.Compositor();
        lineSurface_.reset(wl_compositor_create_surface(compositor));
        // Presses go to the window beneath: the layer takes no input.
        const TWlPtr<wl_region> none(wl_compositor_create_region(compositor));
        wl_surface_set_input_region(lineSurface_.get(), none.get());
        // Synchronized, as a new subsurface is: its state waits for the window's commit, so
        // both strips change in the same frame.
        lineSubsurface_.reset(wl_subcompositor_get_subsurface(registry_.Subcompositor(),
                                                              lineSurface_.get(), surface_.get()));
        lineViewport_.reset(wp_viewporter_get_viewport(registry_.Viewporter(), lineSurface_.get()));
    }
    return lineSurface_.get();
}

// Empties the layer of the rows; the window's next commit takes it off screen.
void TToplevel::ClearLines() {
    if (linesShown_) {
        wl_surface_attach(lineSurface_.get(), nullptr, 0, 0);
        wl_surface_commit(lineSurface_.get());
        linesShown_ = false;
    }
}

void TToplevel::DropLineLayer() {
    lineViewport_.reset();
    lineSubsurface_.reset();
    lineSurface_.reset();
    linesShown_ = false;
}

void TToplevel::Commit(wl_buffer* buffer, bool withLines) {
    if (!withLines) {
        ClearLines();
    }
    wl_surface* surface = surface_.get();
    wl_surface_attach(surface, buffer, 0, 0);
    DamageAll(surface);
    wl_surface_commit(surface);
    if (!presented_) {
        registry_.Activation().Shown(surface);
    }
    presented_ = true;
    // Judged on what is shown: by now a scale change and the configure it brings have both
    // arrived, in whichever order the compositor sent them.
    WarnIfInexact();
}

void TToplevel::OutputsChanged() {
    std::erase_if(entered_,
                  [this](wl_output* output) { return registry_.OutputOf(output) == nullptr; });
    UpdateScale();
}

void TToplevel::Enter(wl_output* output) {
    if (std::find(entered_.begin(), entered_.end(), output) == entered_.end()) {
        entered_.push_back(output);
    }
    UpdateScale();
    // Entering tells which monitor the surface is on, just after the first frame.
    WarnIfInexact();
}

void TToplevel::Leave(wl_output* output) {
    std::erase(entered_, output);
    UpdateScale();
}

void TToplevel::Configure(std::uint32_t serial) {
    xdg_surface_ack_configure(xdgSurface_.get(), serial);
    const TOutputInfo* output = MainOutput();
    TSize logical = pendingSize_;
    if (params_.Fullscreen && output != nullptr) {
        logical = FullscreenLogicalSize(pendingSize_, *output);
    } else if (logical.Width <= 0 || logical.Height <= 0) {
        logical = params_.Size;
    }
    const TSize before = DeviceSize();
    logical_ = logical;
    configured_ = true;
    const bool resized = DeviceSize() != before;
    if (resized || !presented_) {
        input_.FrameWanted(params_.Handle);
    } else {
        // Same size, same picture: the commit only completes the acknowledgement.
        wl_surface_commit(surface_.get());
    }
}

void TToplevel::UpdateScale() {
    std::vector<const TOutputInfo*> entered;
    for (wl_output* output : entered_) {
        if (const TOutput* known = registry_.OutputOf(output)) {
            entered.push_back(&known->Info());
        }
    }
    std::vector<const TOutputInfo*> all;
    for (const auto& output : registry_.Outputs()) {
        all.push_back(&output->Info());
    }
    const int scale = SurfaceScale(entered, all);
    if (scale != scale_) {
        scale_ = scale;
        if (configured_) {
            input_.FrameWanted(params_.Handle);
        }
    }
}

void TToplevel::PreferredScale(std::uint32_t scale120) {
    // A compositor may send 0 for "unknown": keep to the integer scale then.
    scale120_ = scale120;
    if (configured_) {
        input_.FrameWanted(params_.Handle);
    }
}

void TToplevel::WarnIfInexact() {
    if (!params_.Fullscreen || !configured_ || entered_.empty() || warned_) {
        return;
    }
    if (fractionalScale_ && scale120_ == 0) {
        return; // the compositor's own scale is on its way: judge the frame drawn at it
    }
    const TOutputInfo* output = MainOutput();
    if (output == nullptr || DeviceSizeIsExact(DeviceSize(), *output)) {
        return;
    }
    warned_ = true;
    const TSize device = DevicePixels(*output);
    std::cerr << params_.Title << ": warning: the compositor scales this monitor by a fraction ("
              << device.Width << " x " << device.Height << " pixels shown as " << logical_.Width
              << " x " << logical_.Height << " at scale " << PixelScale()
              << "); the grid may not be exact on it\n"
              << std::flush;
}

const TOutputInfo* TToplevel::MainOutput() const {
    for (wl_output* output : entered_) {
        if (const TOutput* known = registry_.OutputOf(output)) {
            return &known->Info();
        }
    }
    const TOutputInfo* best = nullptr;
    for (const auto& output : registry_.Outputs()) {
        if (best == nullptr || output->Info().Scale > best->Scale) {
            best = &output->Info();
        }
    }
    return best;
}

} // namespace forms::wayland
