#pragma once

#include "forms/wayland/Handles.h"
#include "forms/wayland/Input.h"

#include <cstdint>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace forms::wayland {

// The seat's pointer: where it is and its buttons, handed to the input, and the standard arrow
// over our windows.
class TPointer {
  public:
    TPointer(wl_pointer* pointer, wl_compositor* compositor, wl_shm* shm, TInput& input);
    TPointer(const TPointer&) = delete;
    TPointer& operator=(const TPointer&) = delete;
    ~TPointer();

  private:
    struct TListener;
    void Enter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void ShowArrow(std::uint32_t serial, double pixelScale);

    wl_pointer* pointer_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    TInput& input_;
    TWlPtr<wl_surface> cursorSurface_;
    TWlPtr<wl_cursor_theme> theme_;
    int themeScale_ = 0;
};

} // namespace forms::wayland
