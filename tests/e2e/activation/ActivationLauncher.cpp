// A launcher on a Wayland compositor, for the activation tests: a window of its own that holds
// the keyboard, and an activation token asked for with that window and the serial of its
// keyboard focus, as a launcher gets one for what it starts. Driven by commands on standard
// input, one a line, each answered on standard output:
//   token      waits until the window has the keyboard, then "token TOKEN"
//   focused    "yes" while the window has the keyboard, else "no"
//   keys       how many keys reached the window
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// The window keeps this size whatever the compositor suggests; the buffer and the damage are both
// computed from it.
constexpr int Width = 240;
constexpr int Height = 160;

// The state the listeners write and the commands read. main owns it on its stack and hands its
// address to the listeners, so it has to outlive every dispatch.
struct Launcher {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    xdg_wm_base* WmBase = nullptr;
    wl_seat* Seat = nullptr;
    xdg_activation_v1* Activation = nullptr;
    wl_keyboard* Keyboard = nullptr;
    wl_surface* Surface = nullptr;
    wl_buffer* Buffer = nullptr;
    bool Focused = false;
    // Serial of the latest keyboard enter on our own surface. Leave does not clear it, so it means
    // something only together with Focused.
    std::uint32_t FocusSerial = 0;
    int Keys = 0;
    // Never reset: one token is asked for in a run, and a later "token" command gets the same one
    // or goes on waiting for it.
    bool TokenAsked = false;
    std::optional<std::string> Token;
};

// Called for each global during the first roundtrip in main. What is not announced stays null,
// which main checks before it uses any of them.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& l = *static_cast<Launcher*>(data);
    const auto is = [interface](const wl_interface& known) {
        return std::strcmp(interface, known.name) == 0;
    };
    if (is(wl_compositor_interface)) {
        l.Compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (is(wl_shm_interface)) {
        l.Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (is(xdg_wm_base_interface)) {
        l.WmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    } else if (is(wl_seat_interface) && l.Seat == nullptr) {
        // The first seat wins. A version above the announced one would be a protocol error, hence
        // the minimum: a seat of version 3 is bound as 3, one of version 9 as 5.
        l.Seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5U)));
    } else if (is(xdg_activation_v1_interface)) {
        l.Activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}
// Empty handlers such as this one are still needed: libwayland aborts when an event arrives whose
// listener entry is null.
void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
constexpr wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

// A client that leaves pings unanswered can be treated as hung by the compositor.
void Ping(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
constexpr xdg_wm_base_listener WmBaseListener{.ping = Ping};

// A buffer may be attached only after the first configure has been acknowledged, so the window
// first appears from here. Later configures attach the same buffer again, and each acknowledgement
// takes effect with the commit that follows it.
void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& l = *static_cast<Launcher*>(data);
    xdg_surface_ack_configure(surface, serial);
    wl_surface_attach(l.Surface, l.Buffer, 0, 0);
    wl_surface_damage(l.Surface, 0, 0, Width, Height);
    wl_surface_commit(l.Surface);
}
constexpr xdg_surface_listener XdgSurfaceListener{.configure = SurfaceConfigure};

void ToplevelConfigure(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*w*/,
                       std::int32_t /*h*/, wl_array* /*states*/) {}
// A close request is ignored; the launcher ends with its standard input or with the connection.
void ToplevelClose(void* /*data*/, xdg_toplevel* /*toplevel*/) {}
void ToplevelBounds(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*w*/,
                    std::int32_t /*h*/) {}
void ToplevelCapabilities(void* /*data*/, xdg_toplevel* /*toplevel*/, wl_array* /*c*/) {}
constexpr xdg_toplevel_listener ToplevelListener{.configure = ToplevelConfigure,
                                                 .close = ToplevelClose,
                                                 .configure_bounds = ToplevelBounds,
                                                 .wm_capabilities = ToplevelCapabilities};

// The descriptor belongs to the receiver and would leak if left open. Keys are only counted, so
// the keymap itself is not read.
void Keymap(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*format*/, int fd,
            std::uint32_t /*size*/) {
    close(fd);
}
// The listener's signature, whose surface is not ours to make const.
// cppcheck-suppress constParameter
void Enter(void* data, wl_keyboard* /*keyboard*/, std::uint32_t serial, wl_surface* surface,
           wl_array* /*keys*/) {
    auto& l = *static_cast<Launcher*>(data);
    if (surface == l.Surface) {
        l.Focused = true;
        l.FocusSerial = serial;
    }
}
// Clears the focus for the "focused" command, and keeps TokenOf from asking until the next Enter.
void Leave(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
           wl_surface* /*surface*/) {
    static_cast<Launcher*>(data)->Focused = false;
}
void Key(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/, std::uint32_t /*time*/,
         std::uint32_t /*key*/, std::uint32_t state) {
    // Releases arrive here as well; a key pressed and let go counts as one.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        ++static_cast<Launcher*>(data)->Keys;
    }
}
void Modifiers(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
               std::uint32_t /*depressed*/, std::uint32_t /*latched*/, std::uint32_t /*locked*/,
               std::uint32_t /*group*/) {}
void RepeatInfo(void* /*data*/, wl_keyboard* /*keyboard*/, std::int32_t /*rate*/,
                std::int32_t /*delay*/) {}
constexpr wl_keyboard_listener KeyboardListener{.keymap = Keymap,
                                                .enter = Enter,
                                                .leave = Leave,
                                                .key = Key,
                                                .modifiers = Modifiers,
                                                .repeat_info = RepeatInfo};

// The seat may announce its capabilities more than once. The null test keeps a single keyboard
// object, as a second one would deliver each key press twice and double the count.
void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto& l = *static_cast<Launcher*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && l.Keyboard == nullptr) {
        l.Keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(l.Keyboard, &KeyboardListener, data);
    }
}
void SeatName(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}
constexpr wl_seat_listener SeatListener{.capabilities = Capabilities, .name = SeatName};

// The text is copied into the string because it is valid only during this call. Setting it ends
// the loop in TokenOf. The token object serves one request and is destroyed here.
void TokenDone(void* data, xdg_activation_token_v1* token, const char* text) {
    static_cast<Launcher*>(data)->Token = text;
    xdg_activation_token_v1_destroy(token);
}
constexpr xdg_activation_token_v1_listener TokenListener{.done = TokenDone};

// Makes the window's picture in shared memory: a stride of 240 * 4 = 960 bytes, times 160 rows, is
// 153600 bytes. Returns null when the memory cannot be had.
wl_buffer* WhiteBuffer(wl_shm* shm) {
    const int stride = Width * 4;
    const int size = stride * Height;
    const int fd = memfd_create("launcher", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        return nullptr;
    }
    void* pixels =
        mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // With all bytes 0xFF each pixel is white, whatever the byte order.
    std::memset(pixels, 0xFF, static_cast<std::size_t>(size));
    munmap(pixels, static_cast<std::size_t>(size));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, Width, Height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, and the descriptor was
    // duplicated when the request was queued, so both can be let go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Dispatches what the compositor sent, waiting up to timeoutMs for it; false once the
// connection is gone.
bool Dispatch(wl_display* display, int timeoutMs) {
    // Preparing a read fails while events are still queued, so these are handled first and the
    // attempt is repeated.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    // EAGAIN means that the socket is full for now; the rest goes out with a later flush. On any
    // other error the prepared read has to be cancelled before leaving.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) > 0) {
        if (wl_display_read_events(display) < 0) {
            return false;
        }
    } else {
        // Nothing came in time. A prepared read must end in a read or a cancel, or the next reader
        // would block.
        wl_display_cancel_read(display);
    }
    // Reading only queues the events; the handlers run here, on this thread, so the Launcher needs
    // no lock.
    return wl_display_dispatch_pending(display) >= 0;
}

// The token once the window has the keyboard (asked for once), within 20 s.
std::optional<std::string> TokenOf(wl_display* display, Launcher& l) {
    // Each round counts as 50 ms even when an event cuts it short, so there are at most 400
    // rounds.
    for (int waited = 0; waited < 20000 && !l.Token; waited += 50) {
        if (l.Focused && !l.TokenAsked) {
            // Set before the request goes out, so that the remaining rounds only wait for
            // TokenDone.
            l.TokenAsked = true;
            auto* token = xdg_activation_v1_get_activation_token(l.Activation);
            xdg_activation_token_v1_add_listener(token, &TokenListener, &l);
            // Serial, seat and surface tie the request to the focus the window was given; they
            // must be set before the commit, which sends the request off.
            xdg_activation_token_v1_set_serial(token, l.FocusSerial, l.Seat);
            xdg_activation_token_v1_set_surface(token, l.Surface);
            xdg_activation_token_v1_set_app_id(token, "veskora");
            xdg_activation_token_v1_commit(token);
        }
        if (!Dispatch(display, 50)) {
            return std::nullopt;
        }
    }
    return l.Token;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "no Wayland compositor\n";
        return 1;
    }
    Launcher l;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &l);
    // The globals are announced before this returns, so a pointer still null afterwards means that
    // the compositor does not offer it.
    wl_display_roundtrip(display);
    if (l.Compositor == nullptr || l.Shm == nullptr || l.WmBase == nullptr || l.Seat == nullptr ||
        l.Activation == nullptr) {
        std::cerr << "the compositor lacks a global the launcher needs (xdg_activation_v1?)\n";
        return 1;
    }
    xdg_wm_base_add_listener(l.WmBase, &WmBaseListener, nullptr);
    wl_seat_add_listener(l.Seat, &SeatListener, &l);
    // Made before the first commit, because SurfaceConfigure attaches it as soon as the compositor
    // answers.
    l.Buffer = WhiteBuffer(l.Shm);
    l.Surface = wl_compositor_create_surface(l.Compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(l.WmBase, l.Surface);
    xdg_surface_add_listener(surface, &XdgSurfaceListener, &l);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &l);
    xdg_toplevel_set_title(toplevel, "launcher");
    xdg_toplevel_set_app_id(toplevel, "veskora-e2e-launcher");
    // This commit carries no buffer. It asks for the first configure, and the window is shown from
    // the handler of that event.
    wl_surface_commit(l.Surface);
    wl_display_flush(display);

    std::string line;
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        // While no command waits, the connection is served in slices of up to 20 ms, so pings are
        // answered and focus and keys stay current. The end of input also makes poll return, and
        // getline then fails.
        while (poll(&in, 1, 0) == 0) {
            if (!Dispatch(display, 20)) {
                std::cerr << "the compositor closed the connection\n";
                return 1;
            }
        }
        if (!std::getline(std::cin, line)) {
            // The run is over: the compositor frees what the connection held.
            std::_Exit(0);
        }
        // Takes in events that have already arrived, so that the answer is not based on an older
        // state.
        Dispatch(display, 0);
        if (line == "token") {
            const auto token = TokenOf(display, l);
            // std::endl flushes, without which an answer could stay in the buffer while the reader
            // of a pipe waits for it.
            std::cout << (token ? "token " + *token : std::string("no token")) << std::endl;
        } else if (line == "focused") {
            std::cout << (l.Focused ? "yes" : "no") << std::endl;
        } else if (line == "keys") {
            std::cout << l.Keys << std::endl;
        } else {
            std::cout << "unknown command" << std::endl;
        }
    }
}
