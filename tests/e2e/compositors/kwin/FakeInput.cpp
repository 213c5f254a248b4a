/*
 * Sends pointer and key input to the compositor as a Wayland client. The constructor connects,
 * binds the fake-input global and authenticates; after that each act queues one request and calls
 * Sync, whose roundtrip sends it and waits for the compositor's answer.
 */
#include "FakeInput.h"

#include "fake-input-client-protocol.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <wayland-client.h>

namespace kwin_e2e {

namespace {

constexpr std::uint32_t FakeInputVersion = 4; // keyboard_key

// Called during the constructor's first roundtrip, with data pointing at input_. The first match
// is kept, and it is bound at version 4 even if a newer one is offered.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& input = *static_cast<org_kde_kwin_fake_input**>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && input == nullptr &&
        version >= FakeInputVersion) {
        input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, FakeInputVersion));
    }
}

// Does nothing but must exist: libwayland aborts on an event whose handler is null.
void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

constexpr std::uint32_t Pressed = 1;
constexpr std::uint32_t Released = 0;

} // namespace

FakeInput::FakeInput() : display_(wl_display_connect(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("fake input: no compositor on $WAYLAND_DISPLAY");
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &RegistryListener, static_cast<void*>(&input_));
    wl_display_roundtrip(display_);
    // A constructor that throws gets no destructor call, so the connection is released by hand.
    if (input_ == nullptr) {
        wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
        throw std::runtime_error("fake input: the compositor offers no org_kde_kwin_fake_input "
                                 "of version " +
                                 std::to_string(FakeInputVersion));
    }
    org_kde_kwin_fake_input_authenticate(input_, "veskora-e2e", "end-to-end tests");
    // A refusal as a protocol error surfaces here, as a failed roundtrip.
    Sync();
}

FakeInput::~FakeInput() {
    org_kde_kwin_fake_input_destroy(input_);
    wl_registry_destroy(registry_);
    // Sends what is still queued, which disconnecting alone would not. The result is ignored, as a
    // destructor must not throw.
    wl_display_roundtrip(display_);
    wl_display_disconnect(display_);
}

void FakeInput::Sync() {
    if (wl_display_roundtrip(display_) < 0) {
        throw std::runtime_error("fake input: lost the compositor");
    }
}

void FakeInput::MoveTo(double x, double y) {
    // Wayland's fixed-point numbers count 1/256 steps: 10.5 is sent as 2688.
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x),
                                                    wl_fixed_from_double(y));
    Sync();
}

void FakeInput::Button(std::uint32_t code, bool pressed) {
    org_kde_kwin_fake_input_button(input_, code, pressed ? Pressed : Released);
    Sync();
}

void FakeInput::Axis(std::uint32_t axis, double value) {
    org_kde_kwin_fake_input_axis(input_, axis, wl_fixed_from_double(value));
    Sync();
}

void FakeInput::Key(std::uint32_t code, bool pressed) {
    org_kde_kwin_fake_input_keyboard_key(input_, code, pressed ? Pressed : Released);
    Sync();
}

} // namespace kwin_e2e
