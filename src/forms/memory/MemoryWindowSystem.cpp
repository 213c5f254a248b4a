/*
 * Holds windows in a map by handle and passes their events through one queue. Showing or resizing
 * a window erases it, and an erase fills the pixels and queues the Paint that makes the program
 * draw. Window throws for an unknown handle, while the calls that use Find quietly do nothing.
 */
#include "forms/memory/MemoryWindowSystem.h"

#include "forms/Exception.h"

namespace forms::memory {

THandle TMemoryWindowSystem::CreateWindow(const TWindowParams& params) {
    const TSize size =
        params.Maximized ? screen_ : TSize{params.Bounds.Width(), params.Bounds.Height()};
    // Windows and error boxes draw their handles from the same counter, so no two share one.
    const THandle handle = next_++;
    windows_.emplace(handle, TWindow{params, TMemoryTarget(size), params.Background, false, 0, 0});
    return handle;
}

TMemoryWindowSystem::TWindow& TMemoryWindowSystem::Window(THandle window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        throw Exception("no such window");
    }
    return it->second;
}

TMemoryWindowSystem::TWindow* TMemoryWindowSystem::Find(THandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

void TMemoryWindowSystem::DestroyWindow(THandle window) {
    windows_.erase(window);
    // Events still waiting for the window must go with it, or they would arrive for a dead handle.
    queue_.Forget(window);
}

void TMemoryWindowSystem::ShowWindow(THandle window) {
    if (TWindow* w = Find(window)) {
        w->Visible = true;
        Erase(window, RectOfSize(w->Pixels.Size()));
    }
}

void TMemoryWindowSystem::HideWindow(THandle window) {
    if (TWindow* w = Find(window)) {
        w->Visible = false;
    }
}

TSize TMemoryWindowSystem::ClientSize(THandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? TSize{} : it->second.Pixels.Size();
}

void TMemoryWindowSystem::Resize(THandle window, TSize size) {
    TWindow& w = Window(window);
    // The old pixels are replaced, not scaled.
    w.Pixels = TMemoryTarget(size, w.Background);
    Erase(window, RectOfSize(size));
}

void TMemoryWindowSystem::SetBackground(THandle window, TColor rgb) {
    if (TWindow* w = Find(window)) {
        w->Background = rgb;
    }
}

void TMemoryWindowSystem::Erase(THandle window, const TRect& area) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    // Clipping is required, since FillRects throws for an area that is empty or reaches outside.
    // In an 800 wide window, an area from 700 to 900 is cut to end at 800.
    const TRect clipped = Intersect(area, RectOfSize(w->Pixels.Size()));
    if (clipped.IsEmpty()) {
        return;
    }
    ++w->Erases;
    const TRect rects[] = {clipped};
    w->Pixels.FillRects(w->Background, rects);
    queue_.Push(TEvent::Paint(window, clipped));
}

TRasterTarget& TMemoryWindowSystem::BeginPaint(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        // An unknown window still gets a target to draw on, as the return is a reference.
        return noTarget_;
    }
    ++w->Paints;
    return w->Pixels;
}

void TMemoryWindowSystem::EndPaint(THandle /*window*/) {}

std::optional<TEvent> TMemoryWindowSystem::PollEvent() {
    return queue_.Take();
}

TEvent TMemoryWindowSystem::WaitEvent() {
    if (auto e = PollEvent()) {
        return *e;
    }
    return TEvent::EndSession();
}

THandle TMemoryWindowSystem::OpenErrorBox(THandle owner, const std::string& caption,
                                          const std::string& text) {
    boxes_.push_back({owner, caption, text});
    ++openBoxes_;
    const THandle box = next_++;
    if (AutoDismissBoxes) {
        // The dismissal waits in the queue, so the caller has the box's handle before it can take
        // the event.
        queue_.Push(TEvent::BoxDismissed(box));
    }
    return box;
}

void TMemoryWindowSystem::CloseErrorBox(THandle /*box*/) {
    --openBoxes_;
}

} // namespace forms::memory
