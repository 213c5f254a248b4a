#include "forms/memory/MemoryWindowSystem.h"

#include "forms/Exception.h"

namespace forms::memory {

THandle TMemoryWindowSystem::CreateWindow(const TWindowParams& params) {
    const TSize size =
        params.Maximized ? screen_ : TSize{params.Bounds.Width(), params.Bounds.Height()};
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

void TMemoryWindowSystem::DestroyWindow(THandle window) {
    windows_.erase(window);
}

void TMemoryWindowSystem::ShowWindow(THandle window) {
    TWindow& w = Window(window);
    w.Visible = true;
    Erase(window, RectOfSize(w.Pixels.Size()));
}

void TMemoryWindowSystem::HideWindow(THandle window) {
    Window(window).Visible = false;
}

TSize TMemoryWindowSystem::ClientSize(THandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? TSize{} : it->second.Pixels.Size();
}

void TMemoryWindowSystem::Resize(THandle window, TSize size) {
    TWindow& w = Window(window);
    w.Pixels = TMemoryTarget(size, w.Background);
    TEvent resized;
    resized.Kind = TEventKind::Resize;
    resized.Window = window;
    resized.Size = size;
    queue_.push_back(resized);
    Erase(window, RectOfSize(size));
}

void TMemoryWindowSystem::SetBackground(THandle window, TColor rgb) {
    Window(window).Background = rgb;
}

void TMemoryWindowSystem::Erase(THandle window, const TRect& area) {
    TWindow& w = Window(window);
    const TRect clipped = Intersect(area, RectOfSize(w.Pixels.Size()));
    if (clipped.IsEmpty()) {
        return;
    }
    ++w.Erases;
    const TRect rects[] = {clipped};
    w.Pixels.FillRects(w.Background, rects);
    TEvent paint;
    paint.Kind = TEventKind::Paint;
    paint.Window = window;
    paint.Area = clipped;
    queue_.push_back(paint);
}

TRasterTarget& TMemoryWindowSystem::BeginPaint(THandle window) {
    TWindow& w = Window(window);
    ++w.Paints;
    return w.Pixels;
}

void TMemoryWindowSystem::EndPaint(THandle /*window*/) {}

std::optional<TEvent> TMemoryWindowSystem::PollEvent() {
    if (queue_.empty()) {
        return std::nullopt;
    }
    TEvent e = queue_.front();
    queue_.pop_front();
    return e;
}

TEvent TMemoryWindowSystem::WaitEvent() {
    if (auto e = PollEvent()) {
        return *e;
    }
    TEvent end;
    end.Kind = TEventKind::EndSession;
    return end;
}

THandle TMemoryWindowSystem::OpenErrorBox(THandle owner, const std::string& caption,
                                          const std::string& text) {
    boxes_.push_back({owner, caption, text});
    ++openBoxes_;
    const THandle box = next_++;
    if (AutoDismissBoxes) {
        TEvent dismissed;
        dismissed.Kind = TEventKind::BoxDismissed;
        dismissed.Window = box;
        queue_.push_back(dismissed);
    }
    return box;
}

void TMemoryWindowSystem::CloseErrorBox(THandle /*box*/) {
    --openBoxes_;
}

} // namespace forms::memory
