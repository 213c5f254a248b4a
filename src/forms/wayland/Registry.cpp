/*
 * Binds the compositor's globals and keeps the resulting objects for as long as the registry lives
 * or, for seat and outputs, until the compositor withdraws them. The constructor listens and makes
 * two round trips, during which Add runs for each announced global, and then checks that the
 * indispensable ones came. The same listener stays in place afterwards, so monitors and a seat can
 * come and go whenever events are dispatched.
 */
#include "forms/wayland/Registry.h"

#include "forms/Exception.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace forms::wayland {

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

// Binds at the lower of the two versions: asking for more than is offered is a protocol error, and
// more than ours could bring events the listener tables have no entry for. A compositor global
// offered at 6 is bound at 4, one offered at 3 stays at 3.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t ours) {
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, ours)));
}

// A compositor may take a client that leaves its pings unanswered for hung.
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

TRegistry::TRegistry(wl_display* display, TInput& input, std::function<void()> outputsChanged)
    : display_(display), input_(input), outputsChanged_(std::move(outputsChanged)),
      registry_(wl_display_get_registry(display)) {
    wl_registry_add_listener(registry_.get(), &TListener::Table, this);
    // The first round trip lists the globals, the second brings what outputs and seat say.
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
        throw EWindowSystemError("the Wayland compositor closed the connection at start");
    }
    // The version checked is the bound one, so 3 or 4 passes. Surfaces inherit it, and wl_surface
    // has buffer scales only from 3 on. Globals not required here, such as the viewporter or the
    // subcompositor, may stay null, and their users have to allow for that.
    Require(compositor_ != nullptr && wl_compositor_get_version(compositor_.get()) >= 3,
            "wl_compositor of version 3 or later");
    Require(shm_ != nullptr, "wl_shm");
    Require(wmBase_ != nullptr, "xdg_wm_base");
}

// The seat was given plain pointers to the compositor and shm objects, so it has to go while those
// still exist.
TRegistry::~TRegistry() {
    seat_.reset();
    outputs_.clear();
}

// Runs once for each global announced, at the start or later. For most interfaces the first one
// wins, as a second finds the member set and falls through without effect. Outputs are all kept,
// and each xdg_activation_v1 announced is bound and handed on.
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
        // Only the name and version are noted here; binding waits for the check at the end, which
        // runs after every global. If the seat is listed before wl_shm, it is made in the call
        // that adds wl_shm.
        pendingSeat_ = {name, version};
    } else if (is(wl_output_interface)) {
        outputs_.push_back(std::make_unique<TOutput>(
            Bind<wl_output>(registry, name, wl_output_interface, version, OutputVersion), name,
            outputsChanged_));
    }
    // The seat's devices need the compositor and shm, which may be listed after it.
    if (pendingSeat_ && compositor_ && shm_) {
        // This copies the pair, so both values outlive the reset on the next line.
        const auto [seatName, seatVersion] = *pendingSeat_;
        pendingSeat_.reset();
        seat_ = std::make_unique<TSeat>(
            Bind<wl_seat>(registry, seatName, wl_seat_interface, seatVersion, SeatVersion),
            seatName, compositor_.get(), shm_.get(), input_);
    }
}

// The compositor names what is gone by number only, so the number is compared with the seat, the
// waiting seat and the outputs. Once the seat is dropped, Add takes the next one announced. Other
// globals match nothing here and stay bound.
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
    // The callback runs after the erase, so it finds the list already without the monitor, and not
    // at all when the name was no output's.
    if (removed != 0) {
        outputsChanged_();
    }
}

// Null for an output that is not, or no longer, in the list. The result stays valid while other
// outputs are added, as the list holds pointers, but not past the removal of its own.
const TOutput* TRegistry::OutputOf(const wl_output* output) const {
    for (const auto& known : outputs_) {
        if (known->Object() == output) {
            return known.get();
        }
    }
    return nullptr;
}

} // namespace forms::wayland
