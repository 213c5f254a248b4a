#pragma once

#include <cstdint>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace wayland_e2e {

// A pointer device for a compositor whose seat has none (sway's headless backend), through
// the virtual-pointer protocol on a connection of its own. Each call returns once the
// compositor has processed it; throws when it cannot.
class VirtualPointer {
  public:
    VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;
    ~VirtualPointer();

    // Absolute motion to (x, y) of a space xExtent x yExtent wide (the compositor's layout).
    void Move(std::uint32_t x, std::uint32_t y, std::uint32_t xExtent, std::uint32_t yExtent);
    // Press and release: "left", "right", "middle", "side" or "extra".
    void Click(const std::string& button);
    // Wheel steps: down or right for positive steps, up or left for negative ones.
    void Scroll(bool horizontal = false, int steps = 1);

  private:
    void Roundtrip(const std::string& what);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

} // namespace wayland_e2e
