/*
 * Feeds synthetic mouse input to a Wayland compositor over a private client connection. The
 * constructor connects, collects the seat and the pointer manager from the registry, then creates
 * the device that Move, Click and Scroll send through. Each of these queues its events, closes
 * them with a frame and ends in Roundtrip, which flushes them and waits for the compositor's
 * answer, so a lost connection surfaces as an exception in the call that met it.
 */
#include "VirtualPointer.h"

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <chrono>
#include <cstring>
#include <linux/input-event-codes.h>
#include <map>
#include <stdexcept>
#include <wayland-client.h>

namespace wayland_e2e {

namespace {

struct Globals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

// Runs once per advertised global during the constructor's first roundtrip. The first seat wins
// and later ones are ignored; both interfaces are bound at version 1, which covers the requests
// used here.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t /*version*/) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.Seat == nullptr) {
        globals.Seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

// Milliseconds cut to 32 bits, so the value wraps after about 49.7 days; event times have no fixed
// epoch, only their differences count.
std::uint32_t Now() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

const std::map<std::string, std::uint32_t> Buttons{{"left", BTN_LEFT},
                                                   {"right", BTN_RIGHT},
                                                   {"middle", BTN_MIDDLE},
                                                   {"side", BTN_SIDE},
                                                   {"extra", BTN_EXTRA}};

} // namespace

VirtualPointer::VirtualPointer() : display_(wl_display_connect(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("virtual pointer: cannot connect to the compositor");
    }
    Globals globals;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &RegistryListener, &globals);
    // The registry's events arrive before this returns, so globals is filled only from here on.
    wl_display_roundtrip(display_);
    seat_ = globals.Seat;
    manager_ = globals.Manager;
    if (manager_ == nullptr) {
        throw std::runtime_error("virtual pointer: the compositor offers no virtual pointers");
    }
    // The seat may be null here, as the protocol lets the compositor choose one.
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
    Roundtrip("creating the pointer");
}

VirtualPointer::~VirtualPointer() {
    if (pointer_ != nullptr) {
        zwlr_virtual_pointer_v1_destroy(pointer_);
    }
    if (manager_ != nullptr) {
        zwlr_virtual_pointer_manager_v1_destroy(manager_);
    }
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    wl_registry_destroy(registry_);
    // The destroy requests above are only queued; this sends them before the connection closes.
    wl_display_roundtrip(display_);
    wl_display_disconnect(display_);
}

void VirtualPointer::Roundtrip(const std::string& what) {
    if (wl_display_roundtrip(display_) < 0) {
        throw std::runtime_error("virtual pointer: lost the compositor while " + what);
    }
}

void VirtualPointer::Move(std::uint32_t x, std::uint32_t y, std::uint32_t xExtent,
                          std::uint32_t yExtent) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, Now(), x, y, xExtent, yExtent);
    zwlr_virtual_pointer_v1_frame(pointer_);
    Roundtrip("moving");
}

void VirtualPointer::Click(const std::string& button) {
    // Looked up before anything is sent, so an unknown name throws without leaving a button half
    // pressed.
    const auto code = Buttons.find(button);
    if (code == Buttons.end()) {
        throw std::invalid_argument("virtual pointer: no button " + button);
    }
    // Press and release get a frame each, because events within one frame count as simultaneous.
    zwlr_virtual_pointer_v1_button(pointer_, Now(), code->second, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    zwlr_virtual_pointer_v1_button(pointer_, Now(), code->second, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    Roundtrip("clicking " + button);
}

void VirtualPointer::Scroll(bool horizontal, int steps) {
    // Each step scrolls 15 units: 2 steps send 30, -1 sends -15, and the sign gives the direction.
    zwlr_virtual_pointer_v1_axis(pointer_, Now(),
                                 horizontal ? WL_POINTER_AXIS_HORIZONTAL_SCROLL
                                            : WL_POINTER_AXIS_VERTICAL_SCROLL,
                                 wl_fixed_from_int(15 * steps));
    zwlr_virtual_pointer_v1_frame(pointer_);
    Roundtrip("scrolling");
}

} // namespace wayland_e2e
