/*
 * Binds the compositor's globals, tracks its outputs and works out surface sizes from them. The
 * registry's constructor makes two round trips, in which events reach Add and create the outputs
 * and the seat, and then throws if a global it depends on is absent. Each output gathers its
 * properties as pending, publishes them together on done and then calls the change callback, which
 * the registry also calls when an output goes. The free functions keep no state: they turn mode,
 * transform and scale into logical and device sizes.
 */
#include "forms/wayland/Globals.h"

#include "forms/Exception.h"
#include "forms/posix/TakeEnvironment.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <wayland-client.h>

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

// The mode is the size before rotation: 1920x1080 with transform 1 gives 1080x1920, while
// transform 2, a half turn, leaves it as it is.
TSize DevicePixels(const TOutputInfo& output) {
    if (IsQuarterTurn(output.Transform)) {
        return {output.Mode.Height, output.Mode.Width};
    }
    return output.Mode;
}

// The outputs the surface has entered decide; until it has entered one, all known outputs do. The
// largest scale wins, so entered outputs of scale 1 and 2 give 2.
int SurfaceScale(std::span<const TOutputInfo* const> entered,
                 std::span<const TOutputInfo* const> all) {
    const int scale = entered.empty() ? LargestScale(all) : LargestScale(entered);
    return std::max(scale, 1);
}

// Both configured sides must be positive to count, as xdg-shell sends 0 where the client is to
// choose. Otherwise the size comes from the output: 3840x2160 at scale 2 gives 1920x1080. The
// division drops any remainder, so a width of 1367 becomes 683.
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

// The scale counts in 120ths, as the fractional-scale protocol sends it, and half a denominator is
// added so that halves round up. A side of 1002 at 150 (1.25) is 1252.5 and gives 1253. The
// product is formed in 64 bits so that a large side does not overflow an int.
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

// Shows whether an integer scale lands on the output's pixels: 683x384 at scale 2 fits a 1366x768
// mode, but on a mode 1367 wide it falls one pixel short.
bool ScaleIsExact(TSize logical, int scale, const TOutputInfo& output) {
    return DeviceSizeIsExact(DeviceSize(logical, scale), output);
}

// The library hands back the pointer given to wl_output_add_listener, so a TOutput must not move
// while its proxy lives. TRegistry holds outputs by unique_ptr, which keeps the address when its
// vector grows.
struct TOutput::TListener {
    static TOutput& Of(void* data) { return *static_cast<TOutput*>(data); }

    static void Geometry(void* data, wl_output* /*output*/, std::int32_t /*x*/, std::int32_t /*y*/,
                         std::int32_t /*mmWidth*/, std::int32_t /*mmHeight*/,
                         std::int32_t /*subpixel*/, const char* /*make*/, const char* /*model*/,
                         std::int32_t transform) {
        Of(data).pending_.Transform = transform;
    }
    static void Mode(void* data, wl_output* /*output*/, std::uint32_t flags, std::int32_t width,
                     std::int32_t height, std::int32_t /*refresh*/) {
        // An output may announce several modes; only the current one gives its size.
        if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            Of(data).pending_.Mode = {width, height};
        }
    }
    // Mode, transform and scale arrive as separate events. Copying them in one step keeps readers
    // of info_ from meeting a new mode with an old transform. The pending values are kept, since a
    // later round may send only what changed.
    static void Done(void* data, wl_output* /*output*/) {
        TOutput& self = Of(data);
        self.info_ = self.pending_;
        self.changed_();
    }
    static void Scale(void* data, wl_output* /*output*/, std::int32_t factor) {
        Of(data).pending_.Scale = factor < 1 ? 1 : factor;
    }
    // Name and description came with version 4 of wl_output, above the OutputVersion bound here,
    // so they have nothing to do.
    static void Name(void* /*data*/, wl_output* /*output*/, const char* /*name*/) {}
    static void Description(void* /*data*/, wl_output* /*output*/, const char* /*text*/) {}

    static constexpr wl_output_listener Table{
        .geometry = Geometry,
        .mode = Mode,
        .done = Done,
        .scale = Scale,
        .name = Name,
        .description = Description,
    };
};

TOutput::TOutput(wl_output* output, std::uint32_t name, std::function<void()> changed)
    : output_(output), name_(name), changed_(std::move(changed)) {
    wl_output_add_listener(output_, &TListener::Table, this);
}

TOutput::~TOutput() {
    // Release is a request that exists only from version 3 and tells the compositor as well;
    // destroy merely frees the client's side.
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output_);
    } else {
        wl_output_destroy(output_);
    }
}

TActivation::TActivation() : token_(posix::TakeEnvironment("XDG_ACTIVATION_TOKEN")) {}

// The token is spent once: the first surface shown while activation is bound uses it, and later
// calls return early. If activation is not bound yet, the token is kept for a later call.
void TActivation::Shown(wl_surface* surface) {
    if (token_.empty() || !activation_) {
        return;
    }
    xdg_activation_v1_activate(activation_.get(), token_.c_str(), surface);
    token_.clear();
}

namespace {

// Highest versions this code knows how to speak.
constexpr std::uint32_t CompositorVersion = 4; // damage_buffer
constexpr std::uint32_t ShmVersion = 1;
constexpr std::uint32_t WmBaseVersion = 2;
constexpr std::uint32_t SubcompositorVersion = 1;
constexpr std::uint32_t ViewporterVersion = 1;
constexpr std::uint32_t SinglePixelVersion = 1;
constexpr std::uint32_t FractionalScaleVersion = 1;
constexpr std::uint32_t DecorationVersion = 1;
constexpr std::uint32_t ActivationVersion = 1;
constexpr std::uint32_t IdleInhibitVersion = 1;
constexpr std::uint32_t SeatVersion = 5;   // repeat_info, release
constexpr std::uint32_t OutputVersion = 3; // scale, done, release

// Takes the lower of the two versions: offered 6 and ours 4 binds 4. Asking for more than is
// offered is a protocol error, and going above ours could bring events the listeners have no entry
// for. T must be the type that interface describes, as the cast checks nothing.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t ours) {
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, ours)));
}

// The answer must carry the serial of the ping, or the compositor may take the client for hung.
void Pong(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

constexpr xdg_wm_base_listener WmBaseListener{.ping = Pong};

void Require(bool present, const char* what) {
    if (!present) {
        throw EWindowSystemError(std::string("the Wayland compositor offers no ") + what);
    }
}

} // namespace

struct TRegistry::TListener {
    static void Global(void* data, wl_registry* /*registry*/, std::uint32_t name,
                       const char* interface, std::uint32_t version) {
        static_cast<TRegistry*>(data)->Add(name, interface, version);
    }
    static void GlobalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
        static_cast<TRegistry*>(data)->Remove(name);
    }
    static constexpr wl_registry_listener Table{.global = Global, .global_remove = GlobalRemove};
};

// The listener is added in the body, once the members it reaches are initialised. The callback can
// already run during the second round trip, when an output reports done, so it must not count on a
// finished registry.
TRegistry::TRegistry(wl_display* display, TInput& input, std::function<void()> outputsChanged)
    : display_(display), input_(input), outputsChanged_(std::move(outputsChanged)),
      registry_(wl_display_get_registry(display)) {
    wl_registry_add_listener(registry_.get(), &TListener::Table, this);
    // The first round trip lists the globals, the second brings what outputs and seat say.
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
        throw EWindowSystemError("the Wayland compositor closed the connection at start");
    }
    // Version 3 is the one that brought wl_surface.set_buffer_scale.
    Require(compositor_ != nullptr && wl_compositor_get_version(compositor_.get()) >= 3,
            "wl_compositor of version 3 or later");
    Require(shm_ != nullptr, "wl_shm");
    Require(wmBase_ != nullptr, "xdg_wm_base");
}

// The seat was built from the raw compositor and shm pointers, so it goes before they do.
// Resetting it here makes that hold whatever order the members are declared in.
TRegistry::~TRegistry() {
    seat_.reset();
    outputs_.clear();
}

// Runs once per announced global. For most kinds the first is bound and repeats are passed over,
// but every output is kept. An interface not named here falls through to the seat check.
void TRegistry::Add(std::uint32_t name, const char* interface, std::uint32_t version) {
    wl_registry* registry = registry_.get();
    const auto is = [interface](const wl_interface& known) {
        return std::strcmp(interface, known.name) == 0;
    };
    if (is(wl_compositor_interface) && !compositor_) {
        compositor_.reset(Bind<wl_compositor>(registry, name, wl_compositor_interface, version,
                                              CompositorVersion));
    } else if (is(wl_shm_interface) && !shm_) {
        shm_.reset(Bind<wl_shm>(registry, name, wl_shm_interface, version, ShmVersion));
    } else if (is(xdg_wm_base_interface) && !wmBase_) {
        wmBase_.reset(
            Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, WmBaseVersion));
        xdg_wm_base_add_listener(wmBase_.get(), &WmBaseListener, nullptr);
    } else if (is(wl_subcompositor_interface) && !subcompositor_) {
        subcompositor_.reset(Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface,
                                                    version, SubcompositorVersion));
    } else if (is(wp_viewporter_interface) && !viewporter_) {
        viewporter_.reset(Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version,
                                              ViewporterVersion));
    } else if (is(wp_single_pixel_buffer_manager_v1_interface) && !singlePixel_) {
        singlePixel_.reset(Bind<wp_single_pixel_buffer_manager_v1>(
            registry, name, wp_single_pixel_buffer_manager_v1_interface, version,
            SinglePixelVersion));
    } else if (is(wp_fractional_scale_manager_v1_interface) && !fractionalScale_) {
        fractionalScale_.reset(Bind<wp_fractional_scale_manager_v1>(
            registry, name, wp_fractional_scale_manager_v1_interface, version,
            FractionalScaleVersion));
    } else if (is(zxdg_decoration_manager_v1_interface) && !decorations_) {
        decorations_.reset(Bind<zxdg_decoration_manager_v1>(
            registry, name, zxdg_decoration_manager_v1_interface, version, DecorationVersion));
    } else if (is(zwp_idle_inhibit_manager_v1_interface) && !idleInhibit_) {
        idleInhibit_.reset(Bind<zwp_idle_inhibit_manager_v1>(
            registry, name, zwp_idle_inhibit_manager_v1_interface, version, IdleInhibitVersion));
    } else if (is(xdg_activation_v1_interface)) {
        activation_->Bind(Bind<xdg_activation_v1>(registry, name, xdg_activation_v1_interface,
                                                  version, ActivationVersion));
    } else if (is(wl_seat_interface) && !seat_ && !pendingSeat_) {
        // Only noted here. If the seat is listed first, then shm, then the compositor, the call
        // that binds the compositor makes the seat.
        pendingSeat_ = {name, version};
    } else if (is(wl_output_interface)) {
        outputs_.push_back(std::make_unique<TOutput>(
            Bind<wl_output>(registry, name, wl_output_interface, version, OutputVersion), name,
            outputsChanged_));
    }
    // The seat's devices need the compositor and shm, which may be listed after it.
    if (pendingSeat_ && compositor_ && shm_) {
        const auto [seatName, seatVersion] = *pendingSeat_;
        // Emptied so that the next global announced does not make a second seat.
        pendingSeat_.reset();
        seat_ = std::make_unique<TSeat>(
            Bind<wl_seat>(registry, seatName, wl_seat_interface, seatVersion, SeatVersion),
            seatName, compositor_.get(), shm_.get(), input_);
    }
}

// The registry identifies a removed global by its number alone, so the seat, the waiting seat and
// the outputs are each compared with it. Other globals match nothing here and stay bound.
void TRegistry::Remove(std::uint32_t name) {
    if (seat_ && seat_->Name() == name) {
        seat_.reset();
    }
    if (pendingSeat_ && pendingSeat_->first == name) {
        pendingSeat_.reset();
    }
    const auto removed = std::erase_if(outputs_, [name](const std::unique_ptr<TOutput>& output) {
        return output->Name() == name;
    });
    // Called after the erase, so the callback finds only the remaining outputs, and not at all
    // when something other than an output went.
    if (removed != 0) {
        outputsChanged_();
    }
}

// Compares proxy pointers and gives null for an output that is not in the list, such as one just
// removed. The result is owned by the registry and dies when Remove drops that output.
const TOutput* TRegistry::OutputOf(const wl_output* output) const {
    for (const auto& known : outputs_) {
        if (known->Object() == output) {
            return known.get();
        }
    }
    return nullptr;
}

} // namespace forms::wayland
