#include "forms/wayland/WaylandWindowSystem.h"

#include "forms/Exception.h"
#include "forms/wayland/ErrorBoxFace.h"
#include "forms/wayland/FrameChoice.h"
#include "forms/wayland/Pixels.h"
#include "forms/wayland/SinglePixelBuffer.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <vector>

namespace forms::wayland {

struct TWaylandWindowSystem::TWindow {
    TWindow(const TRegistry& registry, TToplevelOwner& owner, const TToplevelParams& params,
            TColor background)
        : Handle(params.Handle), Toplevel(registry, owner, params), Background(background),
          Pixels(registry.Shm()), Frames(registry.Shm()) {}

    THandle Handle;
    TToplevel Toplevel;
    TColor Background;
    TBufferPool Pixels; // the small buffers of a stretched colour
    TBufferPool Frames; // device-size frames
    // The compositor's one-pixel buffers, the one shown and any not yet released.
    std::vector<std::unique_ptr<TSinglePixelBuffer>> SinglePixels;
    TSize SmallShown; // the size of the small buffer shown last, if it is shown
    std::optional<TFrameTarget> Painting;
    bool PaintQueued = false;
    std::unique_ptr<TErrorBoxFace> Box; // set on an error box, which draws itself
};

namespace {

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
    return std::string("lost the connection to the Wayland compositor: ") +
           std::strerror(error != 0 ? error : EPIPE);
}

// The compositor WAYLAND_DISPLAY names, by that name in any failure: a bare name is a socket
// in XDG_RUNTIME_DIR, which libwayland would only complain about on standard error.
wl_display* Connect() {
    const char* named = std::getenv("WAYLAND_DISPLAY");
    const std::string name = named != nullptr && *named != '\0' ? named : "wayland-0";
    const std::string cannot = "cannot connect to the Wayland compositor \"" + name + "\": ";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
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

TWaylandWindowSystem::TWaylandWindowSystem() : display_(Connect()) {
    TInputSink& sink = *this;
    registry_ = std::make_unique<TRegistry>(display_.get(), sink, [this] {
        for (auto& [handle, window] : windows_) {
            window->Toplevel.OutputsChanged();
        }
    });
}

TWaylandWindowSystem::~TWaylandWindowSystem() {
    windows_.clear();
    if (display_) {
        wl_display_flush(display_.get());
    }
}

THandle TWaylandWindowSystem::CreateWindow(const TWindowParams& params) {
    const THandle handle = next_++;
    TToplevelParams toplevel;
    toplevel.Handle = handle;
    toplevel.Title = params.Title;
    toplevel.AppId = params.AppId;
    toplevel.Fullscreen = params.Maximized;
    toplevel.Size = {params.Bounds.Width(), params.Bounds.Height()};
    TToplevelOwner& owner = *this;
    windows_.emplace(handle,
                     std::make_unique<TWindow>(*registry_, owner, toplevel, params.Background));
    return handle;
}

void TWaylandWindowSystem::DestroyWindow(THandle window) {
    windows_.erase(window);
    std::erase_if(queue_, [window](const TEvent& event) { return event.Window == window; });
    Flush();
}

void TWaylandWindowSystem::ShowWindow(THandle window) {
    At(window).Toplevel.Show();
    Flush();
}

void TWaylandWindowSystem::HideWindow(THandle window) {
    TWindow& w = At(window);
    w.Toplevel.Hide();
    w.Frames.Clear();
    Flush();
}

TSize TWaylandWindowSystem::ClientSize(THandle window) const {
    return At(window).Toplevel.DeviceSize();
}

void TWaylandWindowSystem::SetBackground(THandle window, TColor rgb) {
    At(window).Background = rgb;
}

void TWaylandWindowSystem::Erase(THandle window, const TRect& /*area*/) {
    // Every frame replaces the whole surface, so any erase is of the whole window. Before the
    // compositor has configured the surface its first configure asks for the frame instead.
    TWindow& w = At(window);
    if (w.Toplevel.Configured()) {
        QueuePaint(w);
    }
}

TRasterTarget& TWaylandWindowSystem::BeginPaint(THandle window) {
    TWindow& w = At(window);
    return w.Painting.emplace(w.Frames, w.Toplevel.DeviceSize(), w.Background);
}

void TWaylandWindowSystem::EndPaint(THandle window) {
    TWindow& w = At(window);
    TShmBuffer* drawn = w.Painting ? w.Painting->Drawn() : nullptr;
    w.Painting.reset();
    try {
        Present(w, drawn);
    } catch (const EWindowSystemError& error) {
        // Called as a paint unwinds, where nothing may throw: the next wait reports it.
        failure_ = error.what();
    }
}

void TWaylandWindowSystem::Present(TWindow& w, TShmBuffer* drawn) {
    const TSize size = w.Toplevel.DeviceSize();
    const TSolidOffers offers{.Viewporter = registry_->Viewporter() != nullptr,
                              .SinglePixel = registry_->SinglePixel() != nullptr};
    const TFrameKind kind = ChooseFrame(drawn != nullptr, offers);
    switch (kind) {
    case TFrameKind::Drawn:
        w.Toplevel.Present(*drawn, false);
        break;
    case TFrameKind::SinglePixel:
        PresentSinglePixel(w);
        break;
    case TFrameKind::SmallBuffer: {
        const TSize small = NextSmallBufferSize(w.SmallShown);
        TShmBuffer& buffer = w.Pixels.Acquire(small);
        FillPixels(buffer.Pixels(), small.Width, RectOfSize(small), XrgbOf(w.Background));
        w.Toplevel.Present(buffer, true);
        if (w.Toplevel.Configured()) {
            w.SmallShown = small;
        }
        break;
    }
    case TFrameKind::Background: {
        TShmBuffer& frame = w.Frames.Acquire(size);
        FillPixels(frame.Pixels(), size.Width, RectOfSize(size), XrgbOf(w.Background));
        w.Toplevel.Present(frame, false);
        break;
    }
    }
    if (kind != TFrameKind::SmallBuffer) {
        w.SmallShown = {};
    }
    if (kind == TFrameKind::SinglePixel || kind == TFrameKind::SmallBuffer) {
        w.Frames.Clear(); // the grid's frame is no longer on screen
    }
    Flush();
}

void TWaylandWindowSystem::PresentSinglePixel(TWindow& w) {
    std::erase_if(w.SinglePixels, [](const auto& buffer) { return !buffer->Busy(); });
    auto& buffer = *w.SinglePixels.emplace_back(
        std::make_unique<TSinglePixelBuffer>(registry_->SinglePixel(), w.Background));
    if (w.Toplevel.PresentSinglePixel(buffer.Buffer())) {
        buffer.MarkBusy();
    }
}

std::optional<TEvent> TWaylandWindowSystem::PollEvent() {
    if (queue_.empty()) {
        Pump(0);
    }
    return Take();
}

TEvent TWaylandWindowSystem::WaitEvent() {
    while (queue_.empty()) {
        Pump(-1);
    }
    return *Take();
}

THandle TWaylandWindowSystem::OpenErrorBox(THandle owner, const std::string& caption,
                                           const std::string& text) {
    const TBoxFaceApi* api = boxFaces_.Api();
    if (api == nullptr) {
        return NoHandle; // no text library: standard error carries the message alone
    }
    const TWindow* ownerWindow = Find(owner);
    const TSize monitor =
        ownerWindow != nullptr ? ownerWindow->Toplevel.LogicalSize() : TSize{1024, 768};
    void* face = api->Open(text.c_str(), monitor);
    if (face == nullptr) {
        return NoHandle;
    }
    auto box = std::make_unique<TErrorBoxFace>(*api, face);
    const THandle handle = next_++;
    TToplevelParams params;
    params.Handle = handle;
    params.Title = caption;
    params.AppId = ownerWindow != nullptr ? ownerWindow->Toplevel.Params().AppId : "";
    params.Size = box->Size();
    params.Parent = ownerWindow != nullptr ? &ownerWindow->Toplevel : nullptr;
    TToplevelOwner& toplevelOwner = *this;
    auto& window =
        *windows_
             .emplace(handle, std::make_unique<TWindow>(*registry_, toplevelOwner, params, clWhite))
             .first->second;
    window.Box = std::move(box);
    window.Toplevel.Show();
    Flush();
    return handle;
}

void TWaylandWindowSystem::CloseErrorBox(THandle box) {
    DestroyWindow(box);
}

void TWaylandWindowSystem::Post(const TEvent& event) {
    if (TWindow* w = Find(event.Window); w != nullptr && w->Box) {
        BoxInput(*w, event);
        return;
    }
    // The box is modal: its keys work even when a click has given the focus back to its owner.
    if (event.Kind == TEventKind::KeyDown) {
        if (TWindow* box = OpenBox()) {
            BoxInput(*box, event);
            return;
        }
    }
    queue_.push_back(event);
}

TWaylandWindowSystem::TWindow* TWaylandWindowSystem::OpenBox() const {
    for (const auto& [handle, window] : windows_) {
        if (window->Box) {
            return window.get();
        }
    }
    return nullptr;
}

void TWaylandWindowSystem::ButtonReleased(THandle window, TMouseButton button, TPoint pos) {
    TWindow* box = Find(window);
    if (box == nullptr || !box->Box || button != mbLeft || !box->Box->Pressed) {
        return;
    }
    box->Box->Pressed = false;
    DrawBox(*box);
    const int scale = box->Toplevel.Scale();
    // Like any push button: it acts on release, and only if the press began on it too.
    if (box->Box->OnButton({pos.X / scale, pos.Y / scale})) {
        Dismiss(*box);
    }
}

// The box's own keys and button, as on X: Enter, Esc and Space dismiss it, and so does a click
// on OK. Nothing of it reaches the form library but the dismissal.
void TWaylandWindowSystem::BoxInput(TWindow& box, const TEvent& event) {
    if (event.Kind == TEventKind::KeyDown) {
        if (event.Key == VK_RETURN || event.Key == VK_ESCAPE || event.Key == VK_SPACE) {
            Dismiss(box);
        }
        return;
    }
    const int scale = box.Toplevel.Scale();
    if (event.Kind == TEventKind::MouseDown && event.Button == mbLeft &&
        box.Box->OnButton({event.Pos.X / scale, event.Pos.Y / scale})) {
        box.Box->Pressed = true;
        DrawBox(box);
    }
}

void TWaylandWindowSystem::Dismiss(const TWindow& box) {
    TEvent event;
    event.Kind = TEventKind::BoxDismissed;
    event.Window = box.Handle;
    queue_.push_back(event);
}

void TWaylandWindowSystem::DrawBox(TWindow& box) {
    if (!box.Toplevel.Configured()) {
        return;
    }
    TShmBuffer& frame = box.Frames.Acquire(box.Toplevel.DeviceSize());
    if (box.Box->Draw(frame, box.Toplevel.Scale())) {
        box.Toplevel.Present(frame, false);
    }
    Flush();
}

THandle TWaylandWindowSystem::WindowOf(wl_surface* surface) const {
    for (const auto& [handle, window] : windows_) {
        if (window->Toplevel.Surface() == surface) {
            return handle;
        }
    }
    return NoHandle;
}

double TWaylandWindowSystem::ScaleOf(THandle window) const {
    const TWindow* w = Find(window);
    return w != nullptr ? w->Toplevel.PixelScale() : 1;
}

void TWaylandWindowSystem::FrameWanted(THandle window, bool resized) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    if (w->Box) {
        DrawBox(*w);
        return;
    }
    if (resized) {
        TEvent event;
        event.Kind = TEventKind::Resize;
        event.Window = window;
        event.Size = w->Toplevel.DeviceSize();
        queue_.push_back(event);
    }
    QueuePaint(*w);
}

void TWaylandWindowSystem::CloseAsked(THandle window) {
    if (TWindow* w = Find(window); w != nullptr && w->Box) {
        Dismiss(*w);
        return;
    }
    TEvent event;
    event.Kind = TEventKind::CloseRequest;
    event.Window = window;
    queue_.push_back(event);
}

TWaylandWindowSystem::TWindow& TWaylandWindowSystem::At(THandle window) const {
    TWindow* w = Find(window);
    if (w == nullptr) {
        throw EWindowSystemError("no such window: " + std::to_string(window));
    }
    return *w;
}

TWaylandWindowSystem::TWindow* TWaylandWindowSystem::Find(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? it->second.get() : nullptr;
}

void TWaylandWindowSystem::QueuePaint(TWindow& window) {
    if (window.PaintQueued) {
        return; // one paint covers any number of erases before it is taken
    }
    window.PaintQueued = true;
    TEvent event;
    event.Kind = TEventKind::Paint;
    event.Window = window.Handle;
    queue_.push_back(event);
}

std::optional<TEvent> TWaylandWindowSystem::Take() {
    if (queue_.empty()) {
        return std::nullopt;
    }
    TEvent event = queue_.front();
    queue_.pop_front();
    if (event.Kind == TEventKind::Paint) {
        if (TWindow* w = Find(event.Window)) {
            w->PaintQueued = false;
            // The size when it is painted, which a later configure may have changed.
            event.Area = RectOfSize(w->Toplevel.DeviceSize());
        }
    }
    return event;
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
    if (failure_) {
        throw EWindowSystemError(*failure_);
    }
    wl_display* display = display_.get();
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            Lost();
        }
    }
    flushBlocked_ = false;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            Lost();
        }
        flushBlocked_ = true;
    }
    const int repeatFd = registry_->Seat() != nullptr ? registry_->Seat()->RepeatFd() : -1;
    std::array<pollfd, 3> fds{{
        {wl_display_get_fd(display), static_cast<short>(POLLIN | (flushBlocked_ ? POLLOUT : 0)), 0},
        {signals_.Fd(), POLLIN, 0},
        {repeatFd, POLLIN, 0},
    }};
    const int ready = poll(fds.data(), fds.size(), queue_.empty() ? timeoutMs : 0);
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
    if (wl_display_dispatch_pending(display) < 0) {
        Lost();
    }
    if ((fds[0].revents & POLLOUT) != 0) {
        Flush();
    }
    if ((fds[1].revents & POLLIN) != 0 && signals_.Take()) {
        TEvent event;
        event.Kind = TEventKind::CloseRequest;
        event.Window = NoHandle;
        queue_.push_back(event);
    }
    TSeat* seat = registry_->Seat();
    if ((fds[2].revents & POLLIN) != 0 && seat != nullptr && seat->RepeatFd() == repeatFd) {
        seat->OnRepeatTimer();
    }
}

void TWaylandWindowSystem::Lost() const {
    throw EWindowSystemError(ConnectionProblem(display_.get()));
}

} // namespace forms::wayland
