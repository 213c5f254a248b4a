/*
 * Connects to a Wayland compositor as a client, copies its outputs into shared memory and sends it
 * pointer moves and clicks. The constructor binds what the compositor offers, and listeners record
 * its events in the shared state. WaitFor asks for a copy through Arm, dispatches events until the
 * capture is ready or has failed, and hands the pixels to a test, again and again until one
 * passes. An output and its capture have the same index in their two lists, and a capture's buffer
 * serves one copy after another.
 */
#include "Compositor.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace wlprobe {

// Row 0 is the top of the picture however the copy is stored: with YInverted and a Height of 1080,
// y = 0 reads row 1079. The top byte is masked off, as it carries no colour. The position must lie
// inside the frame; Shows checks that before it calls this.
std::uint32_t TFrame::At(int x, int y) const {
    const int row = YInverted ? Height - 1 - y : y;
    return Words[static_cast<std::size_t>(row) * static_cast<std::size_t>(Width) +
                 static_cast<std::size_t>(x)] &
           0xFFFFFFU;
}

// A check outside the frame counts as a mismatch, and a look without checks matches any frame.
bool TFrame::Shows(const bench::TLook& look) const {
    for (const auto& check : look.Checks) {
        if (check.X < 0 || check.Y < 0 || check.X >= Width || check.Y >= Height ||
            At(check.X, check.Y) != check.Raw) {
            return false;
        }
    }
    return true;
}

namespace {

// Width and Height are those of the current mode, in device pixels. They stay 0 until the output's
// events have been dispatched.
struct TOutput {
    wl_output* Output = nullptr;
    std::string Name;
    int Width = 0;
    int Height = 0;
    int Scale = 1;
};

// One output's copies: one shm buffer for them all, one frame object at a time.
struct TCapture {
    zwlr_screencopy_frame_v1* Frame = nullptr;
    wl_buffer* Buffer = nullptr;
    std::uint32_t* Pixels = nullptr;
    std::size_t Bytes = 0;
    // Filled by the buffer event. Arm sets Width to 0 before each capture, so a value other than 0
    // means that the event has come.
    std::uint32_t Format = 0, Width = 0, Height = 0, Stride = 0;
    bool YInverted = false;
    // While Frame is set and neither of these two is, the capture is still under way.
    bool Ready = false;
    bool Failed = false;
    TClock::time_point ReadyAt;
};

} // namespace

struct TCompositor::TState {
    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_shm* Shm = nullptr;
    wl_seat* Seat = nullptr;
    zwlr_screencopy_manager_v1* Screencopy = nullptr;
    std::uint32_t ScreencopyVersion = 0;
    zwlr_virtual_pointer_manager_v1* PointerManager = nullptr;
    zwlr_virtual_pointer_v1* Pointer = nullptr;
    std::vector<TOutput> Outputs;
    std::vector<TCapture> Captures;

    void Flush() const {
        if (wl_display_flush(Display) < 0) {
            throw std::runtime_error("lost the compositor");
        }
    }
    // Reads and dispatches what arrives until until() or the deadline.
    bool DispatchUntil(const std::function<bool()>& until, TClock::time_point deadline) const {
        while (!until()) {
            // Events already queued come first, since they may satisfy until() without any reading
            // from the socket.
            if (wl_display_dispatch_pending(Display) < 0) {
                throw std::runtime_error("lost the compositor");
            }
            if (until()) {
                return true;
            }
            // Requests still in the buffer must leave before the wait, or the compositor could not
            // answer them.
            Flush();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
            // Less than a whole millisecond left is cut to 0 and counts as timed out.
            if (left.count() <= 0) {
                return false;
            }
            pollfd fd{wl_display_get_fd(Display), POLLIN, 0};
            // This refuses while events are still queued, so the loop goes round to dispatch them.
            // Once it succeeds, it has to be matched by either a read or a cancel, which the two
            // branches below see to.
            if (wl_display_prepare_read(Display) != 0) {
                continue;
            }
            // The extra millisecond covers the fraction cut off above: with 4.7 ms left, poll
            // waits up to 5 ms and does not wake early.
            if (poll(&fd, 1, static_cast<int>(left.count()) + 1) > 0) {
                if (wl_display_read_events(Display) < 0) {
                    throw std::runtime_error("lost the compositor");
                }
            } else {
                wl_display_cancel_read(Display);
            }
        }
        return true;
    }
};

namespace {

TCapture& CaptureOf(void* data) {
    return *static_cast<TCapture*>(data);
}

// Handlers for a frame object's events, with the output's TCapture as data. They only record what
// arrived, for the conditions given to DispatchUntil to test. Events of no interest still get an
// empty handler, because libwayland cannot dispatch an event whose handler is null.
struct TFrameEvents {
    static void Buffer(void* data, zwlr_screencopy_frame_v1* /*f*/, std::uint32_t format,
                       std::uint32_t width, std::uint32_t height, std::uint32_t stride) {
        auto& c = CaptureOf(data);
        c.Format = format;
        c.Width = width;
        c.Height = height;
        c.Stride = stride;
    }
    static void Flags(void* data, zwlr_screencopy_frame_v1* /*f*/, std::uint32_t flags) {
        CaptureOf(data).YInverted = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
    }
    static void Ready(void* data, zwlr_screencopy_frame_v1* /*f*/, std::uint32_t /*hi*/,
                      std::uint32_t /*lo*/, std::uint32_t /*ns*/) {
        // The probe's own clock at the moment of dispatch, not the time stamp the compositor
        // sends, so that it can be set against other times of the same clock.
        CaptureOf(data).ReadyAt = TClock::now();
        CaptureOf(data).Ready = true;
    }
    static void Failed(void* data, zwlr_screencopy_frame_v1* /*f*/) {
        CaptureOf(data).Failed = true;
    }
    static void Damage(void* /*d*/, zwlr_screencopy_frame_v1* /*f*/, std::uint32_t /*x*/,
                       std::uint32_t /*y*/, std::uint32_t /*w*/, std::uint32_t /*h*/) {}
    static void Dmabuf(void* /*d*/, zwlr_screencopy_frame_v1* /*f*/, std::uint32_t /*fmt*/,
                       std::uint32_t /*w*/, std::uint32_t /*h*/) {}
    static void BufferDone(void* /*d*/, zwlr_screencopy_frame_v1* /*f*/) {}
};

constexpr zwlr_screencopy_frame_v1_listener FrameListener{.buffer = TFrameEvents::Buffer,
                                                          .flags = TFrameEvents::Flags,
                                                          .ready = TFrameEvents::Ready,
                                                          .failed = TFrameEvents::Failed,
                                                          .damage = TFrameEvents::Damage,
                                                          .linux_dmabuf = TFrameEvents::Dmabuf,
                                                          .buffer_done = TFrameEvents::BufferDone};

TOutput& OutputOf(void* data) {
    return *static_cast<TOutput*>(data);
}
void Geometry(void* /*d*/, wl_output* /*o*/, std::int32_t /*x*/, std::int32_t /*y*/,
              std::int32_t /*pw*/, std::int32_t /*ph*/, std::int32_t /*s*/, const char* /*make*/,
              const char* /*model*/, std::int32_t /*t*/) {}
void Mode(void* data, wl_output* /*o*/, std::uint32_t flags, std::int32_t width,
          std::int32_t height, std::int32_t /*refresh*/) {
    // An output may announce several modes; the current one gives its size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        OutputOf(data).Width = width;
        OutputOf(data).Height = height;
    }
}
void Done(void* /*d*/, wl_output* /*o*/) {}
void Scale(void* data, wl_output* /*o*/, std::int32_t factor) {
    // MoveTo divides by the scale, so it must not become 0.
    OutputOf(data).Scale = factor > 0 ? factor : 1;
}
void Name(void* data, wl_output* /*o*/, const char* name) {
    // Replaces the name made up in Global. Outputs send this event from version 4 of the interface
    // on.
    OutputOf(data).Name = name;
}
void Description(void* /*d*/, wl_output* /*o*/, const char* /*text*/) {}
constexpr wl_output_listener OutputListener{.geometry = Geometry,
                                            .mode = Mode,
                                            .done = Done,
                                            .scale = Scale,
                                            .name = Name,
                                            .description = Description};

// Called for each global the compositor announces, and binds those the probe uses; others are
// ignored. The versions asked for are capped at what the listeners here handle, and never exceed
// what the compositor offers.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& s = *static_cast<TCompositor::TState*>(data);
    const auto is = [interface](const wl_interface& i) {
        return std::strcmp(interface, i.name) == 0;
    };
    if (is(wl_shm_interface)) {
        s.Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (is(wl_seat_interface) && s.Seat == nullptr) {
        s.Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (is(zwlr_screencopy_manager_v1_interface)) {
        s.ScreencopyVersion = std::min<std::uint32_t>(version, 3);
        s.Screencopy = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_screencopy_manager_v1_interface, s.ScreencopyVersion));
    } else if (is(zwlr_virtual_pointer_manager_v1_interface)) {
        s.PointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (is(wl_output_interface)) {
        TOutput output;
        output.Output = static_cast<wl_output*>(wl_registry_bind(
            registry, name, &wl_output_interface, std::min<std::uint32_t>(version, 4)));
        // A name to go by in case the output sends none: the first is HEADLESS-1, the second
        // HEADLESS-2.
        output.Name = "HEADLESS-" + std::to_string(s.Outputs.size() + 1);
        s.Outputs.push_back(output);
    }
}
void GlobalRemove(void* /*d*/, wl_registry* /*r*/, std::uint32_t /*name*/) {}
constexpr wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

std::uint32_t Millis() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now().time_since_epoch())
            .count());
}

} // namespace

TCompositor::TCompositor() : state_(std::make_unique<TState>()) {
    auto& s = *state_;
    // With no name given, libwayland goes by the environment, WAYLAND_DISPLAY above all.
    s.Display = wl_display_connect(nullptr);
    if (s.Display == nullptr) {
        throw std::runtime_error("cannot connect to the compositor");
    }
    s.Registry = wl_display_get_registry(s.Display);
    wl_registry_add_listener(s.Registry, &RegistryListener, &s);
    wl_display_roundtrip(s.Display);
    // Version 2 is needed for the copy that waits for damage. A seat is not demanded, because a
    // virtual pointer can be created without one.
    if (s.Screencopy == nullptr || s.ScreencopyVersion < 2 || s.PointerManager == nullptr ||
        s.Shm == nullptr || s.Outputs.empty()) {
        throw std::runtime_error(
            "the compositor offers no screencopy (version 2) or no virtual pointer");
    }
    // The listeners keep pointers into Outputs, so they are added only after the roundtrip has
    // filled the vector; an element that moved as it grew would leave them dangling. Arm hands out
    // pointers into Captures in the same way, which is why that list gets its full size here.
    for (auto& output : s.Outputs) {
        wl_output_add_listener(output.Output, &OutputListener, &output);
    }
    s.Captures.resize(s.Outputs.size());
    s.Pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.PointerManager, s.Seat);
    // This second roundtrip brings the size, scale and name of each output, which MoveTo and
    // OutputName rely on.
    wl_display_roundtrip(s.Display);
}

TCompositor::~TCompositor() {
    // Frames go first, so that no copy is under way into a buffer that is destroyed and unmapped
    // below.
    Disarm();
    auto& s = *state_;
    for (auto& c : s.Captures) {
        if (c.Buffer != nullptr) {
            wl_buffer_destroy(c.Buffer);
            munmap(c.Pixels, c.Bytes);
        }
    }
    // Every object the connection made goes with it, so that nothing of libwayland's is left
    // behind (the sanitizer build checks for leaks at exit).
    zwlr_virtual_pointer_v1_destroy(s.Pointer);
    zwlr_virtual_pointer_manager_v1_destroy(s.PointerManager);
    zwlr_screencopy_manager_v1_destroy(s.Screencopy);
    for (const auto& output : s.Outputs) {
        wl_output_destroy(output.Output);
    }
    if (s.Seat != nullptr) {
        wl_seat_destroy(s.Seat);
    }
    wl_shm_destroy(s.Shm);
    wl_registry_destroy(s.Registry);
    // Gets the destroy requests to the compositor before the connection closes.
    wl_display_roundtrip(s.Display);
    wl_display_disconnect(s.Display);
}

std::size_t TCompositor::Outputs() const {
    return state_->Outputs.size();
}

std::string TCompositor::OutputName(std::size_t output) const {
    return state_->Outputs.at(output).Name;
}

// Asks for the next copy of an output and returns without waiting for its pixels. A capture still
// under way is left alone, so a repeated call does no harm, and WaitFor takes over one that was
// armed earlier. A finished or failed capture is replaced, since a frame object serves for one
// copy only.
void TCompositor::Arm(std::size_t output) {
    auto& s = *state_;
    TCapture& c = s.Captures.at(output);
    if (c.Frame != nullptr && !c.Ready && !c.Failed) {
        return;
    }
    if (c.Frame != nullptr) {
        zwlr_screencopy_frame_v1_destroy(c.Frame);
    }
    // Kept aside because the loop sets c.Width to 0; compared afterwards to tell whether the
    // present buffer still fits.
    const std::uint32_t width = c.Width;
    // The buffer event comes at once; with it the copy can be asked for. A compositor busy
    // with a large frame may fail a capture now and then: a few more are asked for.
    for (int attempt = 0;; ++attempt) {
        c.Ready = c.Failed = false;
        c.Width = 0;
        // The 0 leaves the pointer's image out of the copy.
        c.Frame =
            zwlr_screencopy_manager_v1_capture_output(s.Screencopy, 0, s.Outputs.at(output).Output);
        zwlr_screencopy_frame_v1_add_listener(c.Frame, &FrameListener, &c);
        if (!s.DispatchUntil([&c] { return c.Width != 0 || c.Failed; },
                             TClock::now() + std::chrono::seconds(30))) {
            throw std::runtime_error("screencopy: no buffer for the output within 30 s");
        }
        if (!c.Failed) {
            break;
        }
        zwlr_screencopy_frame_v1_destroy(c.Frame);
        c.Frame = nullptr;
        // Attempts count from 0, so 4 is the fifth failure.
        if (attempt == 4) {
            throw std::runtime_error("screencopy: the compositor failed five captures in a row");
        }
    }
    if (c.Buffer == nullptr || width != c.Width) {
        // At 1920 x 1080 with four bytes a pixel the stride is 7680, which makes 7680 x 1080 =
        // 8,294,400 bytes.
        c.Bytes = static_cast<std::size_t>(c.Stride) * c.Height;
        const int fd = memfd_create("probe-copy", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(c.Bytes)) != 0) {
            throw std::runtime_error("screencopy: no memory for a copy");
        }
        // MAP_POPULATE brings the pages in now, so that page faults do not fall into the first
        // measurement.
        c.Pixels = static_cast<std::uint32_t*>(
            mmap(nullptr, c.Bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0));
        wl_shm_pool* pool = wl_shm_create_pool(s.Shm, fd, static_cast<std::int32_t>(c.Bytes));
        c.Buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(c.Width),
                                             static_cast<std::int32_t>(c.Height),
                                             static_cast<std::int32_t>(c.Stride), c.Format);
        // The buffer keeps the pool's memory alive for the compositor and the mapping keeps it for
        // the probe, so neither the pool nor the descriptor is needed any longer.
        wl_shm_pool_destroy(pool);
        close(fd);
    }
    // Unlike a plain copy, this one waits until something on the output has changed, so the probe
    // can sleep in poll meanwhile.
    zwlr_screencopy_frame_v1_copy_with_damage(c.Frame, c.Buffer);
    s.Flush();
}

// Drops the captures, finished or not, and keeps their buffers for the next Arm. The roundtrip
// ensures that the compositor has handled this before the caller goes on.
void TCompositor::Disarm() {
    for (auto& c : state_->Captures) {
        if (c.Frame != nullptr) {
            zwlr_screencopy_frame_v1_destroy(c.Frame);
            c.Frame = nullptr;
        }
    }
    wl_display_roundtrip(state_->Display);
}

// Returns when the first copy that passes the test was ready, or nothing once the deadline has
// passed. A failed copy or test leads to another capture. The timeout does not bound the wait
// inside Arm, which has a limit of its own and throws when that is reached.
std::optional<TClock::time_point>
TCompositor::WaitFor(std::size_t output, const std::function<bool(const TFrame&)>& test,
                     std::chrono::milliseconds timeout) {
    auto& s = *state_;
    const auto deadline = TClock::now() + timeout;
    TCapture& c = s.Captures.at(output);
    for (;;) {
        Arm(output);
        if (!s.DispatchUntil([&c] { return c.Ready || c.Failed; }, deadline)) {
            return std::nullopt;
        }
        if (c.Ready) {
            const TFrame frame{static_cast<int>(c.Width),
                               static_cast<int>(c.Height),
                               {c.Pixels, static_cast<std::size_t>(c.Width) * c.Height},
                               c.YInverted};
            if (test(frame)) {
                return c.ReadyAt;
            }
        }
    }
}

void TCompositor::MoveTo(std::size_t output, int x, int y) {
    auto& s = *state_;
    // The outputs stand side by side in the layout, each its device size over its scale.
    std::uint32_t before = 0;
    std::uint32_t extentX = 0;
    std::uint32_t extentY = 0;
    for (std::size_t i = 0; i < s.Outputs.size(); ++i) {
        const TOutput& o = s.Outputs[i];
        const auto logicalWidth = static_cast<std::uint32_t>(o.Width / o.Scale);
        if (i < output) {
            before += logicalWidth;
        }
        extentX += logicalWidth;
        extentY = std::max(extentY, static_cast<std::uint32_t>(o.Height / o.Scale));
    }
    const TOutput& o = s.Outputs.at(output);
    // Two outputs of 3840 x 2160 at scale 2 make a layout of 3840 x 1080. The point (200, 100) on
    // the second is then sent as 1920 + 100 = 2020 and 50 within that extent.
    zwlr_virtual_pointer_v1_motion_absolute(
        s.Pointer, Millis(), before + static_cast<std::uint32_t>(x / o.Scale),
        static_cast<std::uint32_t>(y / o.Scale), extentX, extentY);
    zwlr_virtual_pointer_v1_frame(s.Pointer);
    // Waits until the compositor has taken the move in, so that a following click lands at the new
    // place.
    wl_display_roundtrip(s.Display);
}

void TCompositor::Click(int xButton) {
    auto& s = *state_;
    // X button numbers become kernel button codes; a number other than 1 and 2 gives the right
    // button.
    const std::uint32_t button = xButton == 1 ? BTN_LEFT : xButton == 2 ? BTN_MIDDLE : BTN_RIGHT;
    zwlr_virtual_pointer_v1_button(s.Pointer, Millis(), button, WL_POINTER_BUTTON_STATE_PRESSED);
    // Press and release each end with a frame of their own, so that they arrive as two separate
    // events.
    zwlr_virtual_pointer_v1_frame(s.Pointer);
    zwlr_virtual_pointer_v1_button(s.Pointer, Millis(), button, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(s.Pointer);
    // Sent without waiting for an answer, so the caller's timing does not include a round trip.
    s.Flush();
}

} // namespace wlprobe
