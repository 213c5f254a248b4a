/*
 * Gives the Wayland client code its owners: one deleter with an overload per kind of object, a
 * unique_ptr alias built on it, and a move-only holder for file descriptors. The pointer's static
 * type picks the overload at compile time, so a kind without one fails to build instead of being
 * freed the wrong way. Keyboards, pointers and seats have none, as Input.cpp chooses between
 * release and destroy by version.
 */
#pragma once

#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "single-pixel-buffer-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <memory>
#include <unistd.h>
#include <utility>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace forms::wayland {

// Frees each protocol object (or other C handle) we own in the one way its kind is freed.
struct TWlDeleter {
    // Disconnecting frees the connection itself, so proxies made from it have to be destroyed
    // first.
    void operator()(wl_display* p) const { wl_display_disconnect(p); }
    void operator()(wl_registry* p) const { wl_registry_destroy(p); }
    void operator()(wl_compositor* p) const { wl_compositor_destroy(p); }
    void operator()(wl_shm* p) const { wl_shm_destroy(p); }
    void operator()(wl_surface* p) const { wl_surface_destroy(p); }
    void operator()(wl_subcompositor* p) const { wl_subcompositor_destroy(p); }
    void operator()(wl_subsurface* p) const { wl_subsurface_destroy(p); }
    void operator()(wl_region* p) const { wl_region_destroy(p); }
    void operator()(xdg_wm_base* p) const { xdg_wm_base_destroy(p); }
    void operator()(xdg_surface* p) const { xdg_surface_destroy(p); }
    // The protocol wants the toplevel gone before its xdg_surface, and that before the wl_surface.
    void operator()(xdg_toplevel* p) const { xdg_toplevel_destroy(p); }
    void operator()(wp_viewporter* p) const { wp_viewporter_destroy(p); }
    void operator()(wp_viewport* p) const { wp_viewport_destroy(p); }
    void operator()(wp_single_pixel_buffer_manager_v1* p) const {
        wp_single_pixel_buffer_manager_v1_destroy(p);
    }
    void operator()(wp_fractional_scale_manager_v1* p) const {
        wp_fractional_scale_manager_v1_destroy(p);
    }
    void operator()(wp_fractional_scale_v1* p) const { wp_fractional_scale_v1_destroy(p); }
    void operator()(zxdg_decoration_manager_v1* p) const { zxdg_decoration_manager_v1_destroy(p); }
    void operator()(zxdg_toplevel_decoration_v1* p) const {
        zxdg_toplevel_decoration_v1_destroy(p);
    }
    void operator()(xdg_activation_v1* p) const { xdg_activation_v1_destroy(p); }
    void operator()(zwp_idle_inhibit_manager_v1* p) const {
        zwp_idle_inhibit_manager_v1_destroy(p);
    }
    void operator()(zwp_idle_inhibitor_v1* p) const { zwp_idle_inhibitor_v1_destroy(p); }
    // The theme owns its cursor images and their buffers, so none of them may be used after this.
    void operator()(wl_cursor_theme* p) const { wl_cursor_theme_destroy(p); }
};

template <class T> using TWlPtr = std::unique_ptr<T, TWlDeleter>;

// A file descriptor closed with its owner.
class TUniqueFd {
  public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd_(fd) {}
    // Leaves -1 behind, so that the descriptor is closed once.
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The descriptor held until now moves into other and is closed when other is destroyed.
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd() {
        // 0 is a valid descriptor; a negative one, as from a failed call, is left alone.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Valid() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace forms::wayland
