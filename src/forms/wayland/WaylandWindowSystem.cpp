/*
 * Runs windows over one Wayland connection and turns what the compositor, signals and the key
 * repeat timer send into events on one queue. PollEvent and WaitEvent hand out queued events and
 * call Pump for more only when the queue is empty. Between BeginPaint and EndPaint a window
 * records its picture; EndPaint then picks the cheapest kind of frame for it and commits that
 * through the window's Toplevel. Error boxes skip that path and are drawn by DrawBox. A connection
 * failure is thrown from Pump, while one met in EndPaint is kept in failure_ until the next Pump.
 */
#include "forms/wayland/WaylandWindowSystem.h"

#include "forms/Exception.h"
#include "forms/posix/WaitForInput.h"
#include "forms/wayland/Buffers.h"
#include "forms/wayland/ErrorBoxFace.h"
#include "forms/wayland/Frames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace forms::wayland {

// Everything kept for one handle. Members are destroyed in reverse order, so the box, the frames
// and the pools go before the Toplevel whose surface showed them.
struct TWaylandWindowSystem::TWindow {
    TWindow(const TRegistry& registry, TInput& input, const TToplevelParams& params,
            TColor background)
        : Handle(params.Handle), Toplevel(registry, input, params), Background(background),
          Pixels(registry.Shm()), ColumnStrips(registry.Shm()),
          RowStrips(registry.Shm(), TPixelFormat::WithAlpha), Frames(registry.Shm()) {}

    THandle Handle;
    TToplevel Toplevel;
    TColor Background;
    TBufferPool Pixels;       // the small buffers of a stretched colour
    TBufferPool ColumnStrips; // the strips of a picture of lines
    TBufferPool RowStrips;
    TFrameCache Frames; // device-size frames
    // The compositor's one-pixel buffers, the one shown and any not yet released.
    std::vector<std::unique_ptr<TSinglePixelBuffer>> SinglePixels;
    TSize SmallShown;   // the size of the small buffer shown last, if it is shown
    int StripShown = 0; // the thickness of the strips shown last, if they are shown
    // Set from BeginPaint to EndPaint; the reference BeginPaint returns points into it.
    std::optional<TFrameTarget> Painting;
    std::unique_ptr<TErrorBoxFace> Box; // set on an error box, which draws itself
};

namespace {

// EPROTO means the compositor rejected a request, and libwayland then knows which interface and
// code; any other error is a plain errno.
std::string ConnectionProblem(wl_display* display) {
    const int error = wl_display_get_error(display);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        return std::string("the Wayland compositor ended the connection over a protocol error (") +
               (interface != nullptr ? interface->name : "unknown") + " error " +
               std::to_string(code) + ")";
    }
    // With no error recorded, EPIPE stands in, so the message does not end in "Success".
    return std::string("lost the connection to the Wayland compositor: ") +
           std::strerror(error != 0 ? error : EPIPE);
}

// The compositor WAYLAND_DISPLAY names, by that name in any failure: a bare name is a socket
// in XDG_RUNTIME_DIR, which libwayland would only complain about on standard error.
wl_display* Connect() {
    const char* named = std::getenv("WAYLAND_DISPLAY");
    // Falls back to libwayland's own default name. An empty variable does so too, which keeps
    // name.front() below valid.
    const std::string name = named != nullptr && *named != '\0' ? named : "wayland-0";
    const std::string cannot = "cannot connect to the Wayland compositor \"" + name + "\": ";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An absolute path is used as it is and needs no runtime directory.
    if (name.front() != '/' && (runtime == nullptr || *runtime == '\0')) {
        throw EWindowSystemError(cannot + "XDG_RUNTIME_DIR is not set");
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        throw EWindowSystemError(cannot + std::strerror(errno));
    }
    return display;
}

} // namespace

TWaylandWindowSystem::TWaylandWindowSystem()
    : display_(Connect()), input_(queue_, [this](THandle box) { DrawBox(box); }) {
    // The callback lets each window drop outputs that are gone and recompute its scale, which may
    // in turn ask for a new frame.
    registry_ = std::make_unique<TRegistry>(display_.get(), input_, [this] {
        for (auto& [handle, window] : windows_) {
            window->Toplevel.OutputsChanged();
        }
    });
}

TWaylandWindowSystem::~TWaylandWindowSystem() {
    // Windows go first: their Toplevels refer to the registry and send their destroy requests over
    // the display, and the flush pushes those out before the connection closes.
    windows_.clear();
    if (display_) {
        wl_display_flush(display_.get());
    }
}

THandle TWaylandWindowSystem::CreateWindow(const TWindowParams& params) {
    TToplevelParams toplevel;
    toplevel.Handle = next_++;
    toplevel.Title = params.Title;
    toplevel.AppId = params.AppId;
    toplevel.Fullscreen = params.Maximized;
    toplevel.Size = {params.Bounds.Width(), params.Bounds.Height()};
    return Add(toplevel, params.Background).Handle;
}

// Each window lives behind a unique_ptr because its address must not change: its Toplevel is the
// data pointer of the Wayland listeners and is also handed to input_.
TWaylandWindowSystem::TWindow& TWaylandWindowSystem::Add(const TToplevelParams& params,
                                                         TColor background) {
    auto& window = *windows_
                        .emplace(params.Handle,
                                 std::make_unique<TWindow>(*registry_, input_, params, background))
                        .first->second;
    input_.Add(params.Handle, window.Toplevel);
    return window;
}

void TWaylandWindowSystem::DestroyWindow(THandle window) {
    // The input holds on to the Toplevel, so it must let go before the window is erased.
    input_.Remove(window);
    windows_.erase(window);
    queue_.Forget(window);
    Flush();
}

void TWaylandWindowSystem::ShowWindow(THandle window) {
    if (TWindow* w = Find(window)) {
        w->Toplevel.Show();
        Flush();
    }
}

void TWaylandWindowSystem::HideWindow(THandle window) {
    if (TWindow* w = Find(window)) {
        w->Toplevel.Hide();
        // Hide has already detached the buffer from the surface, so the frames can go.
        w->Frames.Clear();
        Flush();
    }
}

TSize TWaylandWindowSystem::ClientSize(THandle window) const {
    const TWindow* w = Find(window);
    // In device pixels, not logical ones: a window of 800 x 600 at scale 2 gives 1600 x 1200. An
    // unknown handle gives an empty size.
    return w != nullptr ? w->Toplevel.DeviceSize() : TSize{};
}

void TWaylandWindowSystem::SetBackground(THandle window, TColor rgb) {
    if (TWindow* w = Find(window)) {
        // Only stored: no repaint is queued, so the colour shows with the next paint.
        w->Background = rgb;
    }
}

void TWaylandWindowSystem::Erase(THandle window, const TRect& /*area*/) {
    // Every frame replaces the whole surface, so any erase is of the whole window. Before the
    // compositor has configured the surface its first configure asks for the frame instead.
    const TWindow* w = Find(window);
    if (w != nullptr && w->Toplevel.Configured()) {
        QueuePaint(*w);
    }
}

TRasterTarget& TWaylandWindowSystem::BeginPaint(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        // An unknown window still gets a target, so the caller can draw without checking.
        return noTarget_;
    }
    return w->Painting.emplace(w->Toplevel.DeviceSize(), w->Background);
}

void TWaylandWindowSystem::EndPaint(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    if (!w->Painting) {
        return;
    }
    try {
        Present(*w, *w->Painting);
        w->Painting.reset();
    } catch (const EWindowSystemError& error) {
        // Called as a paint unwinds, where nothing may throw: the next wait reports it.
        w->Painting.reset();
        failure_ = error.what();
    }
}

void TWaylandWindowSystem::Present(TWindow& w, const TFrameTarget& painted) {
    // Optional globals decide which kinds of frame are possible.
    const TFrameOffers offers{.Viewporter = registry_->Viewporter() != nullptr,
                              .SinglePixel = registry_->SinglePixel() != nullptr,
                              .Subsurfaces = registry_->Subcompositor() != nullptr};
    const TLinePicture* lines = painted.Lines();
    const TFrameKind kind = ChooseFrame(painted.DrewSomething(), lines != nullptr, offers);
    switch (kind) {
    case TFrameKind::Lines:
        PresentLines(w, *lines);
        break;
    case TFrameKind::Drawn:
    case TFrameKind::Background:
        // Asked first, since Toplevel.Present would drop the frame and the copy into it would be
        // wasted.
        if (w.Toplevel.Configured()) {
            w.Toplevel.Present(w.Frames.Frame(painted.Picture()), false);
        }
        break;
    case TFrameKind::SinglePixel:
        PresentSinglePixel(w);
        break;
    case TFrameKind::SmallBuffer: {
        const TSize small = NextSmallBufferSize(w.SmallShown);
        TShmBuffer& buffer = w.Pixels.Acquire(small);
        FillPixels(buffer.Pixels(), small.Width, RectOfSize(small), XrgbOf(w.Background));
        w.Toplevel.Present(buffer, true);
        // Before the first configure Present shows nothing, so the size must not count as shown.
        if (w.Toplevel.Configured()) {
            w.SmallShown = small;
        }
        break;
    }
    }
    // The remembered small size and strip thickness hold only while that kind of frame is on
    // screen; showing another kind resets them.
    if (kind != TFrameKind::SmallBuffer) {
        w.SmallShown = {};
    }
    if (kind != TFrameKind::Lines) {
        w.StripShown = 0;
    }
    if (kind != TFrameKind::Drawn && kind != TFrameKind::Background) {
        // The grid's frames stay (see TFrameCache), unless they are of an old size.
        w.Frames.Resized(w.Toplevel.DeviceSize());
    }
    Flush();
}

// Two thin strips stand for the whole picture. With 1920 x 1080 and a thickness of 4, the columns
// take 1920 x 4 and the rows 4 x 1080, 12000 pixels instead of 2073600; the viewporter stretches
// both over the surface.
void TWaylandWindowSystem::PresentLines(TWindow& w, const TLinePicture& lines) {
    if (!w.Toplevel.Configured()) {
        return;
    }
    const int thickness = NextStripThickness(w.StripShown);
    TShmBuffer& columns = w.ColumnStrips.Acquire({lines.Size.Width, thickness});
    DrawColumnStrip(columns.Pixels(), thickness, lines);
    TShmBuffer* rows = nullptr;
    // Without a single row set, rows stays null and the Toplevel empties its row layer.
    if (std::find(lines.Rows.begin(), lines.Rows.end(), true) != lines.Rows.end()) {
        rows = &w.RowStrips.Acquire({thickness, lines.Size.Height});
        DrawRowStrip(rows->Pixels(), thickness, lines);
    }
    w.Toplevel.PresentLines(columns, rows);
    w.StripShown = thickness;
}

void TWaylandWindowSystem::PresentSinglePixel(TWindow& w) {
    // Drops the buffers the compositor has released. This must come before the new one is added,
    // as that is not busy until committed; if the commit is refused, the next call sweeps it away.
    std::erase_if(w.SinglePixels, [](const auto& buffer) { return !buffer->Busy(); });
    auto& buffer = *w.SinglePixels.emplace_back(
        std::make_unique<TSinglePixelBuffer>(registry_->SinglePixel(), w.Background));
    if (w.Toplevel.PresentSinglePixel(buffer.Buffer())) {
        buffer.MarkBusy();
    }
}

std::optional<TEvent> TWaylandWindowSystem::PollEvent() {
    if (queue_.Empty()) {
        Pump(0);
    }
    return queue_.Take();
}

TEvent TWaylandWindowSystem::WaitEvent() {
    // A round may bring only things that make no event, such as a buffer release, so it repeats
    // until one is queued.
    while (queue_.Empty()) {
        Pump(-1);
    }
    return *queue_.Take();
}

THandle TWaylandWindowSystem::OpenErrorBox(THandle owner, const std::string& caption,
                                           const std::string& text) {
    const errorbox::TErrorBoxFaceApi* api = boxes_.Get();
    if (api == nullptr) {
        return NoHandle; // no text library: standard error carries the message alone
    }
    const TWindow* ownerWindow = Find(owner);
    // The box is laid out in logical pixels within the owner's size, or within 1024 x 768 without
    // an owner.
    const TSize monitor =
        ownerWindow != nullptr ? ownerWindow->Toplevel.LogicalSize() : TSize{1024, 768};
    void* face = api->OpenFace(text.c_str(), monitor);
    if (face == nullptr) {
        return NoHandle;
    }
    auto box = std::make_unique<TErrorBoxFace>(*api, face);
    TToplevelParams params;
    params.Handle = next_++;
    params.Title = caption;
    params.AppId = ownerWindow != nullptr ? ownerWindow->Toplevel.Params().AppId : "";
    params.Size = box->Size();
    // Show reads this pointer, and it is called below while the owner still exists.
    params.Parent = ownerWindow != nullptr ? &ownerWindow->Toplevel : nullptr;
    TWindow& window = Add(params, clWhite);
    window.Box = std::move(box);
    // Add registered the window without a box input, as the box was not in place yet; this
    // registers it again with one.
    input_.Add(window.Handle, window.Toplevel, &window.Box->Input);
    window.Toplevel.Show();
    Flush();
    return window.Handle;
}

void TWaylandWindowSystem::CloseErrorBox(THandle box) {
    DestroyWindow(box);
}

// Called back by input_ when a box wants a frame. Boxes are not fullscreen and so get no
// fractional scale: the integer Scale matches DeviceSize, 400 x 200 at scale 2 being drawn as 800
// x 400.
void TWaylandWindowSystem::DrawBox(THandle box) {
    TWindow* w = Find(box);
    if (w == nullptr || !w->Box || !w->Toplevel.Configured()) {
        return;
    }
    TShmBuffer& frame = w->Frames.Blank(w->Toplevel.DeviceSize());
    if (w->Box->Draw(frame, w->Toplevel.Scale())) {
        w->Toplevel.Present(frame, false);
    }
    Flush();
}

TWaylandWindowSystem::TWindow* TWaylandWindowSystem::Find(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? it->second.get() : nullptr;
}

void TWaylandWindowSystem::QueuePaint(const TWindow& window) {
    queue_.Push(TEvent::Paint(window.Handle, RectOfSize(window.Toplevel.DeviceSize())));
}

// Never throws, as it also runs while the program winds down: a broken connection is
// reported by the next wait.
void TWaylandWindowSystem::Flush() {
    // Blocked: the rest goes once the socket drains.
    flushBlocked_ = wl_display_flush(display_.get()) < 0 && errno == EAGAIN;
}

// One round of the loop: whatever the compositor, the signals and the repeat timer have,
// waiting up to timeoutMs (-1: as long as it takes) when nothing is there yet.
void TWaylandWindowSystem::Pump(int timeoutMs) {
    // Events already queued are handed out before this is reached. The failure is not cleared, so
    // later rounds throw it again.
    if (failure_) {
        throw EWindowSystemError(*failure_);
    }
    wl_display* display = display_.get();
    // Preparing fails while events wait undispatched, so those are run first. Once it succeeds,
    // the read must be ended by wl_display_read_events or wl_display_cancel_read, also on the way
    // to an exception.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            Lost();
        }
    }
    flushBlocked_ = false;
    // Requests must leave before the wait, or the compositor may never send the answer waited for.
    // EAGAIN only means the socket is full, and POLLOUT then tells when it has room.
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            Lost();
        }
        flushBlocked_ = true;
    }
    // poll ignores a negative descriptor, so -1 simply leaves the third slot quiet.
    const int repeatFd = registry_->Seat() != nullptr ? registry_->Seat()->RepeatFd() : -1;
    std::array<pollfd, 3> fds{{
        {wl_display_get_fd(display), static_cast<short>(POLLIN | (flushBlocked_ ? POLLOUT : 0)), 0},
        {signals_.Fd(), POLLIN, 0},
        {repeatFd, POLLIN, 0},
    }};
    int ready = 0;
    try {
        // The dispatch above may have queued events already; then this only looks and does not
        // wait.
        ready = posix::WaitForInput(fds, queue_.Empty() ? timeoutMs : 0, "the Wayland compositor");
    } catch (const EWindowSystemError&) {
        wl_display_cancel_read(display);
        throw;
    }
    // Reading comes before the hang-up check, so that last words such as a protocol error are
    // still received. A failed read also ends the prepared read and needs no cancel.
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
        if (wl_display_read_events(display) < 0) {
            Lost();
        }
    } else {
        wl_display_cancel_read(display);
        if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) != 0) {
            Lost();
        }
    }
    // Reading only fills libwayland's queue; the listeners run here and push the events.
    if (wl_display_dispatch_pending(display) < 0) {
        Lost();
    }
    if ((fds[0].revents & POLLOUT) != 0) {
        Flush();
    }
    if ((fds[1].revents & POLLIN) != 0 && signals_.Take()) {
        // Several signals taken together make one Close, which names no window.
        queue_.Push(TEvent::Close(NoHandle));
    }
    // Fetched again, as the dispatch may have removed the seat or its keyboard. The descriptor
    // must still match, or the readiness belongs to a timer that is gone.
    TSeat* seat = registry_->Seat();
    if ((fds[2].revents & POLLIN) != 0 && seat != nullptr && seat->RepeatFd() == repeatFd) {
        seat->OnRepeatTimer();
    }
}

void TWaylandWindowSystem::Lost() const {
    throw EWindowSystemError(ConnectionProblem(display_.get()));
}

} // namespace forms::wayland
