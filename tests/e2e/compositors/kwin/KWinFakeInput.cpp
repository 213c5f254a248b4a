// Input for the tests on KWin, which has no input devices when virtual: its fake-input
// protocol, driven by commands on standard input, one a line:
//   move X Y                   absolute motion, in KWin's logical coordinates
//   click left|right|middle|side
//   scroll                     one wheel step down
//   key CODE                   an evdev key code pressed and released
// Each command is answered with "ok" once KWin has processed it. The client stays connected
// between commands: KWin drops the presses of a fake-input client that has gone.
#include "fake-input-client-protocol.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <map>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

constexpr std::uint32_t FakeInputVersion = 4; // keyboard_key

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& input = *static_cast<org_kde_kwin_fake_input**>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && input == nullptr &&
        version >= FakeInputVersion) {
        input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, FakeInputVersion));
    }
}

void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

const std::map<std::string, std::uint32_t> Buttons{
    {"left", BTN_LEFT}, {"right", BTN_RIGHT}, {"middle", BTN_MIDDLE}, {"side", BTN_SIDE}};

constexpr std::uint32_t Pressed = 1;
constexpr std::uint32_t Released = 0;

bool Run(org_kde_kwin_fake_input* input, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "move") {
        double x = 0;
        double y = 0;
        in >> x >> y;
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x),
                                                        wl_fixed_from_double(y));
        return !in.fail();
    }
    if (verb == "click") {
        std::string which;
        in >> which;
        const auto button = Buttons.find(which);
        if (button == Buttons.end()) {
            return false;
        }
        org_kde_kwin_fake_input_button(input, button->second, Pressed);
        org_kde_kwin_fake_input_button(input, button->second, Released);
        return true;
    }
    if (verb == "scroll") {
        org_kde_kwin_fake_input_axis(input, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15));
        return true;
    }
    if (verb == "key") {
        std::uint32_t code = 0;
        in >> code;
        if (in.fail()) {
            return false;
        }
        org_kde_kwin_fake_input_keyboard_key(input, code, Pressed);
        org_kde_kwin_fake_input_keyboard_key(input, code, Released);
        return true;
    }
    return false;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "fake input: no compositor\n";
        return 1;
    }
    org_kde_kwin_fake_input* input = nullptr;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, static_cast<void*>(&input));
    wl_display_roundtrip(display);
    if (input == nullptr) {
        std::cerr << "fake input: the compositor offers no org_kde_kwin_fake_input of version "
                  << FakeInputVersion << "\n";
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "veskora-e2e", "end-to-end tests");
    if (wl_display_roundtrip(display) < 0) {
        std::cerr << "fake input: refused\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (!Run(input, line)) {
            std::cerr << "fake input: cannot do \"" << line << "\"\n";
            return 1;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "fake input: lost the compositor\n";
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    org_kde_kwin_fake_input_destroy(input);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
