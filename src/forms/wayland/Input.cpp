#include "forms/wayland/Input.h"

#include "forms/evdev/EvdevButtons.h"
#include "forms/xkb/Keys.h"

namespace forms::wayland {

void TInput::Add(THandle window, const TInputSurface& surface, errorbox::TBoxInput* box) {
    windows_[window] = {&surface, box};
}

void TInput::Remove(THandle window) {
    windows_.erase(window);
    if (pointer_ == window) {
        pointer_ = NoHandle;
    }
    if (keyboard_ == window) {
        keyboard_ = NoHandle;
    }
}

std::optional<double> TInput::PointerEntered(wl_surface* surface, double x, double y) {
    pointer_ = WindowOf(surface);
    at_ = {x, y};
    const TWindow* w = Find(pointer_);
    return w != nullptr ? std::optional(w->Surface->PixelScale()) : std::nullopt;
}

void TInput::Button(std::uint32_t evdevButton, bool down) {
    const std::optional<TMouseButton> button = evdev::MouseButtonOf(evdevButton);
    if (!button) {
        return;
    }
    const std::uint8_t flag = ShiftFlagOf(*button);
    buttons_ = static_cast<std::uint8_t>(down ? buttons_ | flag : buttons_ & ~flag);
    const TWindow* w = Find(pointer_);
    if (w == nullptr) {
        return;
    }
    if (w->Box != nullptr) {
        // A box is drawn at the integer scale with no viewport: logical pixels are its own.
        const TPoint at{static_cast<int>(at_.X), static_cast<int>(at_.Y)};
        Act(pointer_, w->Box->Button(*button == mbLeft, down, at));
        return;
    }
    // Releases raise nothing in the form library.
    if (down) {
        const double scale = w->Surface->PixelScale();
        const TPoint at{static_cast<int>(at_.X * scale), static_cast<int>(at_.Y * scale)};
        queue_.Push(TEvent::MouseDown(pointer_, *button, Shift(), at));
    }
}

void TInput::Key(std::uint32_t keysym) {
    if (keyboard_ == NoHandle) {
        return;
    }
    const Word key = xkb::VirtualKeyOf(keysym);
    // The box is modal: its keys work even when a click has given the focus back to its owner.
    if (const THandle box = OpenBox(); box != NoHandle) {
        Act(box, Find(box)->Box->Key(key));
        return;
    }
    queue_.Push(TEvent::KeyDown(keyboard_, key, Shift()));
}

void TInput::FrameWanted(THandle window) {
    const TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    if (w->Box != nullptr) {
        boxChanged_(window);
        return;
    }
    queue_.Push(TEvent::Paint(window, RectOfSize(w->Surface->DeviceSize())));
}

void TInput::CloseAsked(THandle window) {
    const TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    queue_.Push(w->Box != nullptr ? TEvent::BoxDismissed(window) : TEvent::Close(window));
}

void TInput::Act(THandle box, errorbox::TBoxAction action) {
    if (action.Redraw) {
        boxChanged_(box);
    }
    if (action.Dismiss) {
        queue_.Push(TEvent::BoxDismissed(box));
    }
}

THandle TInput::WindowOf(const wl_surface* surface) const {
    for (const auto& [handle, window] : windows_) {
        if (window.Surface->Surface() == surface) {
            return handle;
        }
    }
    return NoHandle;
}

const TInput::TWindow* TInput::Find(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

THandle TInput::OpenBox() const {
    for (const auto& [handle, window] : windows_) {
        if (window.Box != nullptr) {
            return handle;
        }
    }
    return NoHandle;
}

} // namespace forms::wayland
