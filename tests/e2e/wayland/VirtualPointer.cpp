// A pointer device for the tests: the seat of a compositor without input devices gets one
// through the virtual-pointer protocol, driven by commands on standard input, one a line:
//   move X Y XEXTENT YEXTENT   absolute motion across the compositor's space
//   click left|right|middle|side
//   scroll                     one wheel step down
// Each command is answered with "ok" once the compositor has processed it.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <map>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

struct TGlobals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t /*version*/) {
    auto& globals = *static_cast<TGlobals*>(data);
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

std::uint32_t Now() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

const std::map<std::string, std::uint32_t> Buttons{
    {"left", BTN_LEFT}, {"right", BTN_RIGHT}, {"middle", BTN_MIDDLE}, {"side", BTN_SIDE}};

bool Run(zwlr_virtual_pointer_v1* pointer, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "move") {
        std::uint32_t x = 0, y = 0, w = 0, h = 0;
        in >> x >> y >> w >> h;
        zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, w, h);
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "click") {
        std::string which;
        in >> which;
        const auto button = Buttons.find(which);
        if (button == Buttons.end()) {
            return false;
        }
        zwlr_virtual_pointer_v1_button(pointer, Now(), button->second,
                                       WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, Now(), button->second,
                                       WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    if (verb == "scroll") {
        zwlr_virtual_pointer_v1_axis(pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                     wl_fixed_from_int(15));
        zwlr_virtual_pointer_v1_frame(pointer);
        return true;
    }
    return false;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "virtual pointer: no compositor\n";
        return 1;
    }
    TGlobals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.Manager == nullptr) {
        std::cerr << "virtual pointer: the compositor offers no virtual pointers\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (!Run(pointer, line)) {
            std::cerr << "virtual pointer: cannot do \"" << line << "\"\n";
            return 1;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "virtual pointer: lost the compositor\n";
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.Manager);
    if (globals.Seat != nullptr) {
        wl_seat_destroy(globals.Seat);
    }
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
