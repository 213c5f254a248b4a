// The floor a Wayland client can reach: a fullscreen surface showing one colour through the
// compositor's one-pixel buffer (a viewported 1 x 1 buffer of ours where there is none), blue
// first and the other colour on every button press, with what a correct client needs besides:
// the keymap compiled, the arrow cursor at the output's scale, a key press to end.
#include "single-pixel-buffer-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// The state shared by all listeners, which get its address as data. Globals the compositor does
// not offer stay null; main insists on four of them and the rest are optional.
struct TFloor {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    xdg_wm_base* WmBase = nullptr;
    wp_viewporter* Viewporter = nullptr;
    wp_single_pixel_buffer_manager_v1* SinglePixel = nullptr;
    wl_seat* Seat = nullptr;
    wl_output* Output = nullptr;
    // Never below 1, because sizes and the cursor's hotspot are divided by it.
    int Scale = 1;
    int ModeWidth = 0;
    int ModeHeight = 0;
    wl_surface* Surface = nullptr;
    wp_viewport* Viewport = nullptr;
    std::array<wl_buffer*, 2> Colours{}; // blue, red: made once, kept
    // Index into Colours, 0 or 1.
    int Shown = 0;
    // The window's size in logical units, 0 until a configure settles it.
    int Width = 0;
    int Height = 0;
    // Set by the first configure. A buffer attached before that would be a protocol error, so
    // presses are ignored until then.
    bool Configured = false;
    wl_pointer* Pointer = nullptr;
    wl_keyboard* Keyboard = nullptr;
    wl_cursor_theme* Theme = nullptr;
    wl_surface* CursorSurface = nullptr;
    xkb_context* Xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* Keymap = nullptr;
    xkb_state* KeyState = nullptr;
    bool Done = false;
};

// In the order of Colours. The protocol takes each channel as a 32-bit fraction of full strength,
// so all bits set is 1.0.
constexpr std::array<std::array<std::uint32_t, 3>, 2> Rgb{
    {{0, 0, 0xFFFFFFFFU}, {0xFFFFFFFFU, 0, 0}}};
// The same two colours as XRGB8888 words, for the shared memory way.
constexpr std::array<std::uint32_t, 2> Xrgb{0xFF0000FFU, 0xFFFF0000U};

// Makes a 1 x 1 buffer of one four-byte pixel. The mapping serves a single write, and the pool and
// descriptor can be closed because the buffer keeps the memory alive. Returns null when the memory
// file cannot be made.
wl_buffer* SmallBuffer(wl_shm* shm, std::uint32_t xrgb) {
    const int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 4) != 0) {
        return nullptr;
    }
    void* pixel = mmap(nullptr, 4, PROT_WRITE, MAP_SHARED, fd, 0);
    std::memcpy(pixel, &xrgb, 4);
    munmap(pixel, 4);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, 4);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Puts the colour numbered Shown on the whole window. The first call makes both buffers, so a
// press later costs only an attach, a damage and a commit.
void Show(TFloor& f) {
    if (f.Colours[0] == nullptr) {
        for (std::size_t i = 0; i < f.Colours.size(); ++i) {
            f.Colours.at(i) =
                f.SinglePixel != nullptr
                    ? wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(
                          f.SinglePixel, Rgb.at(i)[0], Rgb.at(i)[1], Rgb.at(i)[2], 0xFFFFFFFFU)
                    : SmallBuffer(f.Shm, Xrgb.at(i));
        }
    }
    wl_surface_attach(f.Surface, f.Colours.at(static_cast<std::size_t>(f.Shown)), 0, 0);
    // Stretches the single pixel over the window; without it the surface would be 1 x 1.
    wp_viewport_set_destination(f.Viewport, f.Width, f.Height);
    // An attach alone does not tell the compositor what to redraw. The oversized rectangle is
    // clipped to the buffer.
    wl_surface_damage_buffer(f.Surface, 0, 0, INT32_MAX, INT32_MAX);
    // Buffer, destination and damage are pending until this commit and then take effect together.
    wl_surface_commit(f.Surface);
}

// A client that leaves pings unanswered may be taken for hung.
void Ping(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
constexpr xdg_wm_base_listener WmBaseListener{.ping = Ping};

void ToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                       std::int32_t height, wl_array* /*states*/) {
    // A size of 0 leaves the choice to the client, so the old values stay and SurfaceConfigure
    // fills in what is missing. Nothing is drawn here, because the xdg_surface configure that
    // closes the sequence comes after this event.
    if (width > 0 && height > 0) {
        auto& f = *static_cast<TFloor*>(data);
        f.Width = width;
        f.Height = height;
    }
}
void Close(void* data, xdg_toplevel* /*toplevel*/) {
    // The loop in main sees this once the current dispatch returns.
    static_cast<TFloor*>(data)->Done = true;
}
// This event and wm_capabilities belong to later versions than the 1 bound in Global, so they do
// not arrive.
void Bounds(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*w*/, std::int32_t /*h*/) {}
void Capabilities(void* /*data*/, xdg_toplevel* /*toplevel*/, wl_array* /*caps*/) {}
constexpr xdg_toplevel_listener ToplevelListener{.configure = ToplevelConfigure,
                                                 .close = Close,
                                                 .configure_bounds = Bounds,
                                                 .wm_capabilities = Capabilities};

void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& f = *static_cast<TFloor*>(data);
    // The acknowledgement has to precede the commit that answers this configure; both branches
    // below commit.
    xdg_surface_ack_configure(surface, serial);
    // A 3840 x 2160 mode at scale 2 gives 1920 x 1080. Without a mode the size is 1 x 1, since a
    // viewport destination must be positive.
    if (f.Width <= 0 || f.Height <= 0) {
        // The size left to us: the output's, in logical units.
        f.Width = f.ModeWidth > 0 ? f.ModeWidth / f.Scale : 1;
        f.Height = f.ModeHeight > 0 ? f.ModeHeight / f.Scale : 1;
    }
    if (!f.Configured) {
        f.Configured = true;
        Show(f);
    } else {
        // Commits the acknowledgement with no new buffer, so the colour shown stays.
        wl_surface_commit(f.Surface);
    }
}
constexpr xdg_surface_listener XdgSurfaceListener{.configure = SurfaceConfigure};

// The cursor has to be set on every enter, with that enter's serial, because the compositor does
// not remember it from the last visit.
void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* /*surface*/,
                  wl_fixed_t /*x*/, wl_fixed_t /*y*/) {
    auto& f = *static_cast<TFloor*>(data);
    // Loaded on the first enter and then kept. At scale 2 the theme is asked for 48-pixel images,
    // which a buffer scale of 2 shows at 24 logical units.
    if (f.Theme == nullptr) {
        f.Theme = wl_cursor_theme_load(nullptr, 24 * f.Scale, f.Shm);
        f.CursorSurface = wl_compositor_create_surface(f.Compositor);
    }
    wl_cursor* cursor =
        f.Theme != nullptr ? wl_cursor_theme_get_cursor(f.Theme, "left_ptr") : nullptr;
    if (cursor == nullptr) {
        return;
    }
    // The first image only; an animated cursor would stand still.
    wl_cursor_image* image = cursor->images[0];
    wl_surface_set_buffer_scale(f.CursorSurface, f.Scale);
    // The buffer belongs to the theme, so it must not be destroyed here.
    wl_surface_attach(f.CursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(f.CursorSurface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(f.CursorSurface);
    // The hotspot is in image pixels but the request wants surface units: 8 at scale 2 becomes 4.
    wl_pointer_set_cursor(pointer, serial, f.CursorSurface,
                          static_cast<std::int32_t>(image->hotspot_x) / f.Scale,
                          static_cast<std::int32_t>(image->hotspot_y) / f.Scale);
}
void PointerLeave(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*s*/, wl_surface* /*su*/) {}
void PointerMotion(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*t*/, wl_fixed_t /*x*/,
                   wl_fixed_t /*y*/) {}
void PointerButton(void* data, wl_pointer* /*p*/, std::uint32_t /*serial*/, std::uint32_t /*t*/,
                   std::uint32_t /*button*/, std::uint32_t state) {
    auto& f = *static_cast<TFloor*>(data);
    // Releases are skipped, so one click changes the colour once, whichever button it was.
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && f.Configured) {
        // Goes 0, 1, 0, 1.
        f.Shown = 1 - f.Shown;
        Show(f);
    }
}
void PointerAxis(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*t*/, std::uint32_t /*a*/,
                 wl_fixed_t /*v*/) {}
// Of no use here, but pointers of version 5 send it, and libwayland aborts when an event finds a
// null handler.
void PointerFrame(void* /*data*/, wl_pointer* /*p*/) {}
void PointerSource(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*s*/) {}
void PointerStop(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*t*/, std::uint32_t /*a*/) {}
void PointerDiscrete(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*a*/, std::int32_t /*d*/) {}
void PointerValue120(void* /*data*/, wl_pointer* /*p*/, std::uint32_t /*a*/, std::int32_t /*v*/) {}
constexpr wl_pointer_listener PointerListener{.enter = PointerEnter,
                                              .leave = PointerLeave,
                                              .motion = PointerMotion,
                                              .button = PointerButton,
                                              .axis = PointerAxis,
                                              .frame = PointerFrame,
                                              .axis_source = PointerSource,
                                              .axis_stop = PointerStop,
                                              .axis_discrete = PointerDiscrete,
                                              .axis_value120 = PointerValue120};

void Keymap(void* data, wl_keyboard* /*k*/, std::uint32_t format, std::int32_t fd,
            std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            auto& f = *static_cast<TFloor*>(data);
            // A keymap can come again, so the earlier state and keymap are released first; on the
            // first event both are null, which the unref calls accept.
            xkb_state_unref(f.KeyState);
            xkb_keymap_unref(f.Keymap);
            // size counts the closing zero byte, which is not part of the text to parse.
            f.Keymap =
                xkb_keymap_new_from_buffer(f.Xkb, static_cast<const char*>(text), size - 1,
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            // Stays null when the keymap does not compile, and Modifiers checks for that.
            f.KeyState = f.Keymap != nullptr ? xkb_state_new(f.Keymap) : nullptr;
            munmap(text, size);
        }
    }
    // The event hands over the descriptor, so it is closed on every path, an unknown format or a
    // failed mapping included.
    close(fd);
}
void KeyEnter(void* /*d*/, wl_keyboard* /*k*/, std::uint32_t /*s*/, wl_surface* /*su*/,
              wl_array* /*keys*/) {}
void KeyLeave(void* /*d*/, wl_keyboard* /*k*/, std::uint32_t /*s*/, wl_surface* /*su*/) {}
void Key(void* data, wl_keyboard* /*k*/, std::uint32_t /*s*/, std::uint32_t /*t*/,
         std::uint32_t /*key*/, std::uint32_t state) {
    // Any key ends the program, but only by a fresh press: keys already held when the focus
    // arrives come through KeyEnter, which ignores them.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        static_cast<TFloor*>(data)->Done = true;
    }
}
void Modifiers(void* data, wl_keyboard* /*k*/, std::uint32_t /*s*/, std::uint32_t depressed,
               std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto& f = *static_cast<TFloor*>(data);
    if (f.KeyState != nullptr) {
        // The two zeros are the depressed and latched layouts; the compositor's group goes in as
        // the locked one.
        xkb_state_update_mask(f.KeyState, depressed, latched, locked, 0, 0, group);
    }
}
void RepeatInfo(void* /*d*/, wl_keyboard* /*k*/, std::int32_t /*rate*/, std::int32_t /*delay*/) {}
constexpr wl_keyboard_listener KeyboardListener{.keymap = Keymap,
                                                .enter = KeyEnter,
                                                .leave = KeyLeave,
                                                .key = Key,
                                                .modifiers = Modifiers,
                                                .repeat_info = RepeatInfo};

// This event can come again when devices come or go. The null checks keep one pointer and one
// keyboard: a second pointer would deliver each press twice, and the colour would flip back at
// once.
void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto& f = *static_cast<TFloor*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && f.Pointer == nullptr) {
        f.Pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(f.Pointer, &PointerListener, &f);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && f.Keyboard == nullptr) {
        f.Keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(f.Keyboard, &KeyboardListener, &f);
    }
}
void SeatName(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}
constexpr wl_seat_listener SeatListener{.capabilities = SeatCapabilities, .name = SeatName};

void OutputGeometry(void* /*d*/, wl_output* /*o*/, std::int32_t /*x*/, std::int32_t /*y*/,
                    std::int32_t /*pw*/, std::int32_t /*ph*/, std::int32_t /*sub*/,
                    const char* /*make*/, const char* /*model*/, std::int32_t /*transform*/) {}
void OutputMode(void* data, wl_output* /*o*/, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t /*refresh*/) {
    // Device pixels of the current mode; SurfaceConfigure divides them by Scale if it has to
    // choose the size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<TFloor*>(data)->ModeWidth = width;
        static_cast<TFloor*>(data)->ModeHeight = height;
    }
}
void OutputDone(void* /*d*/, wl_output* /*o*/) {}
void OutputScale(void* data, wl_output* /*o*/, std::int32_t factor) {
    static_cast<TFloor*>(data)->Scale = factor > 0 ? factor : 1;
}
// name and description exist from version 4 on. The output is bound at version 2, so their null
// handlers are not reached.
constexpr wl_output_listener OutputListener{.geometry = OutputGeometry,
                                            .mode = OutputMode,
                                            .done = OutputDone,
                                            .scale = OutputScale,
                                            .name = nullptr,
                                            .description = nullptr};

// wl_registry_bind returns an untyped pointer, so T has to be the type that belongs to interface
// i.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& i, std::uint32_t version) {
    return static_cast<T*>(wl_registry_bind(registry, name, &i, version));
}

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& f = *static_cast<TFloor*>(data);
    const auto is = [interface](const wl_interface& i) {
        return std::strcmp(interface, i.name) == 0;
    };
    if (is(wl_compositor_interface)) {
        // Version 4 is the first with wl_surface_damage_buffer, which Show and PointerEnter call.
        f.Compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, 4);
    } else if (is(wl_shm_interface)) {
        f.Shm = Bind<wl_shm>(registry, name, wl_shm_interface, 1);
    } else if (is(xdg_wm_base_interface)) {
        f.WmBase = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(f.WmBase, &WmBaseListener, &f);
    } else if (is(wp_viewporter_interface)) {
        f.Viewporter = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, 1);
    } else if (is(wp_single_pixel_buffer_manager_v1_interface)) {
        f.SinglePixel = Bind<wp_single_pixel_buffer_manager_v1>(
            registry, name, wp_single_pixel_buffer_manager_v1_interface, 1);
    } else if (is(wl_seat_interface) && f.Seat == nullptr) {
        // Asking for more than is offered is a protocol error, so a seat of version 3 is bound at
        // 3 and one of version 9 at 5.
        f.Seat = Bind<wl_seat>(registry, name, wl_seat_interface, version < 5 ? version : 5);
        wl_seat_add_listener(f.Seat, &SeatListener, &f);
    } else if (is(wl_output_interface) && f.Output == nullptr) {
        // Version 2 brought the scale event. Only the first output announced is bound, and its
        // size and scale are the ones used.
        f.Output = Bind<wl_output>(registry, name, wl_output_interface, 2);
        wl_output_add_listener(f.Output, &OutputListener, &f);
    }
}
void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
constexpr wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

} // namespace

// Returns 1 when there is no compositor or a needed global is missing. It returns 0 after a key
// press, a close request or the end of the connection.
int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return 1;
    }
    TFloor f;
    wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &f);
    // Announces the globals, which Global binds on the way; their own first events need the next
    // roundtrip.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display); // the output's mode and scale
    if (f.Compositor == nullptr || f.Shm == nullptr || f.WmBase == nullptr ||
        f.Viewporter == nullptr) {
        return 1;
    }
    f.Surface = wl_compositor_create_surface(f.Compositor);
    f.Viewport = wp_viewporter_get_viewport(f.Viewporter, f.Surface);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(f.WmBase, f.Surface);
    xdg_surface_add_listener(surface, &XdgSurfaceListener, &f);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &f);
    // Null leaves the choice of output to the compositor.
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    // A commit without a buffer, made once the role is set, asks for the first configure. Drawing
    // starts in SurfaceConfigure.
    wl_surface_commit(f.Surface);
    // Sleeps in dispatch until events come; all drawing is done by the handlers.
    while (!f.Done && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
