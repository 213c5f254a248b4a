/*
 * Follows the capabilities the compositor announces for one seat, making or dropping the keyboard
 * and pointer to match. The constructor only registers the listener; the devices appear once
 * events are dispatched.
 */
#include "forms/wayland/Seat.h"

#include <wayland-client.h>

namespace forms::wayland {

struct TSeat::TListener {
    static void Capabilities(void* data, wl_seat* /*seat*/, std::uint32_t capabilities) {
        static_cast<TSeat*>(data)->Capabilities(capabilities);
    }
    // libwayland aborts on an event whose handler is null, so even an ignored one needs a
    // function.
    static void Name(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

    static constexpr wl_seat_listener Table{.capabilities = Capabilities, .name = Name};
};

TSeat::TSeat(wl_seat* seat, std::uint32_t name, wl_compositor* compositor, wl_shm* shm,
             TInput& input)
    : seat_(seat), name_(name), compositor_(compositor), shm_(shm), input_(input) {
    wl_seat_add_listener(seat_, &TListener::Table, this);
}

TSeat::~TSeat() {
    keyboard_.reset();
    pointer_.reset();
    // Older seats know no release request; there only the client's proxy is freed.
    if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
        wl_seat_release(seat_);
    } else {
        wl_seat_destroy(seat_);
    }
}

void TSeat::Capabilities(std::uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    // Each event carries the full set: 3 (pointer and keyboard) makes both, and a later 1 drops
    // the keyboard but keeps the same pointer object.
    if (keyboard && !keyboard_) {
        keyboard_ = std::make_unique<TKeyboard>(wl_seat_get_keyboard(seat_), input_);
    } else if (!keyboard) {
        keyboard_.reset();
    }
    if (pointer && !pointer_) {
        pointer_ =
            std::make_unique<TPointer>(wl_seat_get_pointer(seat_), compositor_, shm_, input_);
    } else if (!pointer) {
        pointer_.reset();
    }
}

} // namespace forms::wayland
