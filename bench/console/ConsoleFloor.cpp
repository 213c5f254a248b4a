// The least a console client can do to show a press: one dumb buffer on the first connected
// output in its current mode, filled blue, refilled red or blue on each button press that
// libinput reports, and flushed (a virtual GPU shows nothing it was not told changed). Ends
// with status 0 on SIGTERM or SIGINT, giving the output back to the console. Run as root.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libinput.h>
#include <libudev.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

namespace {

// Pixels are 32 bits wide with 24 bits of colour: blue in the lowest byte, red in the third, the
// top byte unused.
constexpr std::uint32_t Blue = 0x000000FF;
constexpr std::uint32_t Red = 0x00FF0000;

// Set by the signal handler, which can reach nothing else.
volatile std::sig_atomic_t Stop = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Little more than setting such a flag is allowed in a signal handler, so the display is given
// back by main once its loop sees the change.
void OnStopSignal(int /*signal*/) {
    Stop = 1;
}

// Prints the text of errno, so call it straight after the failed call, before anything else can
// overwrite the value. The exit leaves it to the kernel to close the card and release the display.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "veskora_console_floor: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

// A Crtc of 0 means that no output has been found; both the search loop and the check after it
// rely on this.
struct Output {
    std::uint32_t Connector = 0;
    std::uint32_t Crtc = 0;
    drmModeModeInfo Mode{};
};

// Walks the connectors in the card's order and stops at the first connected one that yields a
// CRTC. It prefers the CRTC and mode already in use, so that taking over the screen need not
// change the resolution. Does not return if there is none.
Output FirstConnectedOutput(int card) {
    drmModeRes* resources = drmModeGetResources(card);
    if (resources == nullptr) {
        Fail("no mode-setting resources");
    }
    Output output;
    for (int i = 0; i < resources->count_connectors && output.Crtc == 0; ++i) {
        drmModeConnector* connector = drmModeGetConnector(card, resources->connectors[i]);
        if (connector == nullptr) {
            continue;
        }
        if (connector->connection == DRM_MODE_CONNECTED && connector->count_modes > 0) {
            output.Connector = connector->connector_id;
            // The first listed mode is only a fallback, for when no CRTC is showing a valid mode
            // on this connector.
            output.Mode = connector->modes[0];
            drmModeEncoder* encoder = drmModeGetEncoder(card, connector->encoder_id);
            if (encoder != nullptr) {
                drmModeCrtc* crtc = drmModeGetCrtc(card, encoder->crtc_id);
                if (crtc != nullptr && crtc->mode_valid) {
                    output.Mode = crtc->mode; // the console's own mode, as Veskora keeps it
                }
                // If the encoder drives no CRTC this stays 0, and the loop goes on to the next
                // connector.
                output.Crtc = encoder->crtc_id;
                drmModeFreeCrtc(crtc);
                drmModeFreeEncoder(encoder);
            } else if (resources->count_crtcs > 0) {
                // With no encoder attached there is no current CRTC to keep, so the card's first
                // one is used with the connector's first mode.
                output.Crtc = resources->crtcs[0];
            }
        }
        drmModeFreeConnector(connector);
    }
    drmModeFreeResources(resources);
    if (output.Crtc == 0) {
        // No system call has failed here, so errno is set by hand to give Fail a fitting text.
        errno = ENODEV;
        Fail("no connected output");
    }
    return output;
}

// Pitch is the length of a row in bytes and Size that of the whole buffer; both are the driver's
// choice. The buffer stays mapped until the process ends.
struct DumbBuffer {
    std::uint32_t Handle = 0;
    std::uint32_t Pitch = 0;
    std::uint32_t Framebuffer = 0;
    std::uint32_t* Pixels = nullptr;
    std::size_t Size = 0;
};

// Allocates the memory, registers it as a frame buffer that a CRTC can show, and maps it for
// drawing. A failure at any step ends the program.
DumbBuffer CreateBuffer(int card, std::uint32_t width, std::uint32_t height) {
    drm_mode_create_dumb create{};
    create.width = width;
    create.height = height;
    create.bpp = 32;
    if (drmIoctl(card, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) {
        Fail("cannot create a dumb buffer");
    }
    DumbBuffer buffer;
    buffer.Handle = create.handle;
    // Rows may be padded: 1366 pixels need 5464 bytes, but a driver that aligns to 64 returns
    // 5504. Use this value, never width times four.
    buffer.Pitch = create.pitch;
    buffer.Size = create.size;
    if (drmModeAddFB(card, width, height, 24, 32, buffer.Pitch, buffer.Handle,
                     &buffer.Framebuffer) != 0) {
        Fail("cannot add a frame buffer");
    }
    // This call maps nothing itself; it returns an offset that stands for the buffer when mmap is
    // called on the card.
    drm_mode_map_dumb map{};
    map.handle = buffer.Handle;
    if (drmIoctl(card, DRM_IOCTL_MODE_MAP_DUMB, &map) != 0) {
        Fail("cannot map the dumb buffer");
    }
    void* pixels = mmap(nullptr, buffer.Size, PROT_READ | PROT_WRITE, MAP_SHARED, card,
                        static_cast<off_t>(map.offset));
    if (pixels == MAP_FAILED) {
        Fail("cannot map the dumb buffer");
    }
    buffer.Pixels = static_cast<std::uint32_t*>(pixels);
    return buffer;
}

// Draws straight into the buffer on the screen, with no second buffer and no flip.
void Fill(int card, const DumbBuffer& buffer, const drmModeModeInfo& mode, std::uint32_t colour) {
    // In pixels, because the row pointer counts in those: a pitch of 5504 bytes is 1376 pixels, of
    // which 1366 are filled and 10 are padding.
    const std::size_t stride = buffer.Pitch / sizeof(std::uint32_t);
    for (std::size_t y = 0; y < mode.vdisplay; ++y) {
        std::uint32_t* row = buffer.Pixels + y * stride;
        std::fill(row, row + mode.hdisplay, colour);
    }
    drmModeClip clip{0, 0, mode.hdisplay, mode.vdisplay};
    drmModeDirtyFB(card, buffer.Framebuffer, &clip, 1); // ENOSYS where scan-out needs none
}

int OpenRestricted(const char* path, int flags, void* /*data*/) {
    const int fd = open(path, flags | O_CLOEXEC);
    // libinput expects a negative errno on failure, not a plain -1.
    return fd < 0 ? -errno : fd;
}

void CloseRestricted(int fd, void* /*data*/) {
    close(fd);
}

constexpr libinput_interface InputInterface = {OpenRestricted, CloseRestricted};

// True when one of the events was a button press.
bool TakePresses(libinput* input) {
    // Kept over the whole queue, so several presses taken in one call change the colour once.
    bool pressed = false;
    // Reads the descriptor and fills the event queue. Without it poll would keep reporting the
    // same input and the loop below would find nothing new.
    libinput_dispatch(input);
    while (libinput_event* event = libinput_get_event(input)) {
        if (libinput_event_get_type(event) == LIBINPUT_EVENT_POINTER_BUTTON) {
            auto* pointer = libinput_event_get_pointer_event(event);
            // A release is a button event too; without this test one click would change the colour
            // twice.
            pressed = pressed || libinput_event_pointer_get_button_state(pointer) ==
                                     LIBINPUT_BUTTON_STATE_PRESSED;
        }
        libinput_event_destroy(event);
    }
    return pressed;
}

} // namespace

int main() {
    // Installed before the display is taken, so that a stop during set-up still reaches the loop
    // and the clean-up after it.
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    const int card = open("/dev/dri/card0", O_RDWR | O_CLOEXEC);
    if (card < 0) {
        Fail("cannot open /dev/dri/card0");
    }
    // Only the DRM master may set a mode, and a card has one master at a time.
    if (drmSetMaster(card) != 0) {
        Fail("the display is held by another program");
    }
    // Input first: a press made as soon as the first frame shows must count.
    udev* devices = udev_new();
    libinput* input = libinput_udev_create_context(&InputInterface, nullptr, devices);
    if (input == nullptr || libinput_udev_assign_seat(input, "seat0") != 0) {
        Fail("cannot read the input devices");
    }
    const Output output = FirstConnectedOutput(card);
    // Must be read before the mode is set below, as it remembers what the console was showing. It
    // may be null, and then nothing is put back at the end.
    drmModeCrtc* saved = drmModeGetCrtc(card, output.Crtc);
    const DumbBuffer buffer = CreateBuffer(card, output.Mode.hdisplay, output.Mode.vdisplay);
    std::uint32_t colour = Blue;
    // Filled before it is shown, so the first frame is already solid blue.
    Fill(card, buffer, output.Mode, colour);
    // Copies, because drmModeSetCrtc takes pointers to non-const values and output is const.
    std::uint32_t connector = output.Connector;
    drmModeModeInfo mode = output.Mode;
    if (drmModeSetCrtc(card, output.Crtc, buffer.Framebuffer, 0, 0, &connector, 1, &mode) != 0) {
        Fail("cannot set the mode");
    }

    pollfd wait{libinput_get_fd(input), POLLIN, 0};
    while (Stop == 0) {
        // Waits without a timeout, so an idle program is not woken at all. A handled signal makes
        // poll fail with EINTR instead of resuming.
        if (poll(&wait, 1, -1) < 0) {
            continue; // a signal: look at Stop
        }
        if (TakePresses(input)) {
            colour = colour == Blue ? Red : Blue;
            Fill(card, buffer, output.Mode, colour);
        }
    }
    libinput_unref(input);
    udev_unref(devices);
    if (saved != nullptr) {
        // Needs master rights, so it must come before they are dropped.
        drmModeSetCrtc(card, saved->crtc_id, saved->buffer_id, saved->x, saved->y, &connector, 1,
                       &saved->mode);
    }
    drmDropMaster(card);
    return 0;
}
