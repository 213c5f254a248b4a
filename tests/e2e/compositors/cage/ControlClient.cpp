// The plainest client that shows a colour: one toplevel, and after the first configure one
// buffer of the acked size (or the output's, turned as the output is, when the compositor
// leaves the size to us) filled with pure blue, attached and committed. It tells a
// compositor's fault from Veskora's.
//   control-client once          commits that buffer once, then only waits
//   control-client every-frame   attaches it again on every frame callback
// Prints "committed W x H" when the first buffer is committed, then runs until it is killed
// or the compositor closes the window.
#include "xdg-shell-client-protocol.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// The state shared by all the listeners. It lives in main, and the handlers reach it through their
// data pointer.
struct TClient {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    xdg_wm_base* WmBase = nullptr;
    wl_output* Output = nullptr;
    wl_surface* Surface = nullptr;
    wl_buffer* Buffer = nullptr;
    // Size of the output's current mode, before any turn; used only when the compositor names no
    // size.
    int OutputWidth = 0;
    int OutputHeight = 0;
    // First the size from the toplevel's configure, then, once Configured is set, the fixed size
    // of the buffer.
    int Width = 0;
    int Height = 0;
    bool Configured = false;
    bool EveryFrame = false;
    bool Stop = false;
    bool Turned = false;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto* client = static_cast<TClient*>(data);
    const std::string which = interface;
    if (which == wl_compositor_interface.name) {
        // Version 4 is what wl_surface_damage_buffer in Show requires.
        client->Compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (which == wl_shm_interface.name) {
        client->Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (which == xdg_wm_base_interface.name) {
        client->WmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    } else if (which == wl_output_interface.name && client->Output == nullptr) {
        // Only the first output is kept, and its mode and transform stand in for a missing size.
        // At version 2 the name and description events are not sent, though the listener has
        // entries for them.
        client->Output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    }
}
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// The transforms with a quarter turn have the odd values 1, 3, 5 and 7, the flipped ones included.
void OnGeometry(void* data, wl_output* /*output*/, std::int32_t /*x*/, std::int32_t /*y*/,
                std::int32_t /*mmWidth*/, std::int32_t /*mmHeight*/, std::int32_t /*subpixel*/,
                const char* /*make*/, const char* /*model*/, std::int32_t transform) {
    // A quarter turn either way makes the mode's width the output's height.
    static_cast<TClient*>(data)->Turned = (transform % 2) != 0;
}
void OnMode(void* data, wl_output* /*output*/, std::uint32_t flags, std::int32_t width,
            std::int32_t height, std::int32_t /*refresh*/) {
    auto* client = static_cast<TClient*>(data);
    // An output may list several modes; only the current one tells its size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0U) {
        client->OutputWidth = width;
        client->OutputHeight = height;
    }
}
void OnDone(void* /*data*/, wl_output* /*output*/) {}
void OnScale(void* /*data*/, wl_output* /*output*/, std::int32_t /*factor*/) {}
void OnName(void* /*data*/, wl_output* /*output*/, const char* /*name*/) {}
void OnDescription(void* /*data*/, wl_output* /*output*/, const char* /*description*/) {}
const wl_output_listener OutputListener = {OnGeometry, OnMode, OnDone,
                                           OnScale,    OnName, OnDescription};

// An unanswered ping could make the compositor treat the client as hung.
void OnPing(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener WmBaseListener = {OnPing};

// Comes before the xdg_surface configure that completes the sequence, so the size is only stored
// here and used in OnSurfaceConfigure. A width or height of 0 leaves the choice to the client.
// Later sizes are ignored because the buffer is already made.
void OnToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                         std::int32_t height, wl_array* /*states*/) {
    auto* client = static_cast<TClient*>(data);
    if (!client->Configured) {
        client->Width = width;
        client->Height = height;
    }
}
// Ends the loop in main, which then returns 0.
void OnToplevelClose(void* data, xdg_toplevel* /*toplevel*/) {
    static_cast<TClient*>(data)->Stop = true;
}
void OnBounds(void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*width*/,
              std::int32_t /*height*/) {}
void OnCapabilities(void* /*data*/, xdg_toplevel* /*toplevel*/, wl_array* /*capabilities*/) {}
const xdg_toplevel_listener ToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnBounds,
                                                OnCapabilities};

// Fills a shared-memory buffer with one colour. For 1920 x 1080 the stride is 7680 bytes and the
// size 8294400, which makes 2073600 pixels. Returns null if the memory cannot be had.
wl_buffer* BlueBuffer(wl_shm* shm, int width, int height) {
    const int stride = width * 4;
    const auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("control-client", MFD_CLOEXEC);
    // A new memfd is empty; without the resize, writing through the mapping would raise SIGBUS.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        return nullptr;
    }
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto* pixels = static_cast<std::uint32_t*>(map);
    for (std::size_t at = 0; at < size / 4U; ++at) {
        pixels[at] = 0xFF0000FFU; // XRGB: pure blue
    }
    munmap(map, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer holds on to the pool's memory, so the pool and our descriptor are no longer
    // needed.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Declared ahead because Show registers FrameListener, whose handler calls Show again.
void Show(TClient* client);

// A frame callback fires once. It is destroyed here, and Show asks for a new one, which keeps the
// every-frame loop going.
void OnFrame(void* data, wl_callback* callback, std::uint32_t /*time*/) {
    wl_callback_destroy(callback);
    Show(static_cast<TClient*>(data));
}
const wl_callback_listener FrameListener = {OnFrame};

// Attaches the one buffer, marks all of it as changed and commits. In the "once" mode it runs a
// single time, from the first configure.
void Show(TClient* client) {
    wl_surface_attach(client->Surface, client->Buffer, 0, 0);
    wl_surface_damage_buffer(client->Surface, 0, 0, client->Width, client->Height);
    if (client->EveryFrame) {
        // The frame request belongs to the surface's pending state, so it has to come before the
        // commit.
        wl_callback_add_listener(wl_surface_frame(client->Surface), &FrameListener, client);
    }
    wl_surface_commit(client->Surface);
}

// The first call settles the size, makes the buffer and shows it; no buffer may be attached
// earlier than this.
void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* client = static_cast<TClient*>(data);
    xdg_surface_ack_configure(surface, serial);
    // Later configures get an acknowledgement and a bare commit, which makes it take effect. The
    // buffer and its size stay as they are.
    if (client->Configured) {
        wl_surface_commit(client->Surface);
        return;
    }
    client->Configured = true;
    // A mode of 1920 x 1080 on an output with transform 1 gives a buffer of 1080 x 1920.
    if (client->Width <= 0 || client->Height <= 0) {
        client->Width = client->Turned ? client->OutputHeight : client->OutputWidth;
        client->Height = client->Turned ? client->OutputWidth : client->OutputHeight;
    }
    client->Buffer = BlueBuffer(client->Shm, client->Width, client->Height);
    if (client->Buffer == nullptr) {
        std::cerr << "control-client: no shared-memory buffer\n";
        std::exit(1);
    }
    Show(client);
    std::cout << "committed " << client->Width << " x " << client->Height << std::endl;
}
const xdg_surface_listener SurfaceListener = {OnSurfaceConfigure};

} // namespace

int main(int argc, char** argv) {
    TClient client;
    client.EveryFrame = argc == 2 && std::strcmp(argv[1], "every-frame") == 0;
    // The count is tested first, so argv[1] is read only when it exists.
    if (argc != 2 || (!client.EveryFrame && std::strcmp(argv[1], "once") != 0)) {
        std::cerr << "usage: control-client once|every-frame\n";
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "control-client: no compositor\n";
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &client);
    // Collects the globals, which have to be bound before listeners can be added to them.
    wl_display_roundtrip(display);
    if (client.Compositor == nullptr || client.Shm == nullptr || client.WmBase == nullptr ||
        client.Output == nullptr) {
        std::cerr << "control-client: the compositor lacks a global it needs\n";
        return 1;
    }
    wl_output_add_listener(client.Output, &OutputListener, &client);
    xdg_wm_base_add_listener(client.WmBase, &WmBaseListener, &client);
    // A second roundtrip brings the output's geometry and mode, which the first configure may need
    // as the fallback size.
    wl_display_roundtrip(display);
    client.Surface = wl_compositor_create_surface(client.Compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(client.WmBase, client.Surface);
    xdg_surface_add_listener(surface, &SurfaceListener, &client);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &client);
    // Asked for before the first commit, so that the first configure can already carry the
    // fullscreen size. The null output lets the compositor choose one.
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    // Commits without a buffer, which asks the compositor for the first configure.
    wl_surface_commit(client.Surface);
    // All further work happens in the handlers that this call runs; it also flushes their requests
    // and blocks until events come.
    while (!client.Stop && wl_display_dispatch(display) != -1) {
    }
    wl_display_disconnect(display);
    // 0 when the compositor closed the window, 1 when the connection failed.
    return client.Stop ? 0 : 1;
}
