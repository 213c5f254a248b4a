#pragma once

#include "forms/EventQueue.h"
#include "forms/Rect.h"
#include "forms/Types.h"
#include "forms/errorbox/BoxInput.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

struct wl_surface;

namespace forms::wayland {

// What the input needs of a window's surface: which surface it is, and its scale and size now.
class TInputSurface {
  public:
    [[nodiscard]] virtual wl_surface* Surface() const = 0;
    // Device pixels per logical one.
    [[nodiscard]] virtual double PixelScale() const = 0;
    [[nodiscard]] virtual TSize DeviceSize() const = 0;

    virtual ~TInputSurface() = default;

  protected:
    TInputSurface() = default;
    TInputSurface(const TInputSurface&) = default;
    TInputSurface& operator=(const TInputSurface&) = default;
    TInputSurface(TInputSurface&&) = default;
    TInputSurface& operator=(TInputSurface&&) = default;
};

// Everything the user and the compositor do to our windows, made into the form library's
// events in one place, as the X system's switch does: the seat's devices and the toplevels
// report raw facts here (a surface entered, a button code, a keysym, a frame wanted), and this
// keeps the focus, the held modifiers and buttons, each window's scale, and the error box's
// share of the input.
class TInput {
  public:
    // Events go to queue; boxChanged(box) has an error box drawn again.
    TInput(TEventQueue& queue, std::function<void(THandle box)> boxChanged)
        : queue_(queue), boxChanged_(std::move(boxChanged)) {}

    // Our windows as they come and go; box is the input rule of an error box.
    void Add(THandle window, const TInputSurface& surface, errorbox::TBoxInput* box = nullptr);
    void Remove(THandle window);

    // The pointer, at logical positions on the surface. Entering one of our windows gives its
    // device pixels per logical one, for the cursor; another surface gives nothing.
    [[nodiscard]] std::optional<double> PointerEntered(wl_surface* surface, double x, double y);
    void PointerLeft() { pointer_ = NoHandle; }
    void PointerMoved(double x, double y) { at_ = {x, y}; }
    // An evdev button code, pressed (down) or released.
    void Button(std::uint32_t evdevButton, bool down);
    void PointerGone() { buttons_ = 0; }

    // The keyboard: a key press or repeat by its keysym, the Shift, Ctrl and Alt flags held.
    void KeyboardEntered(wl_surface* surface) { keyboard_ = WindowOf(surface); }
    void KeyboardLeft() { keyboard_ = NoHandle; }
    void Key(std::uint32_t keysym);
    void Modifiers(std::uint8_t shift) { modifiers_ = shift; }

    // A toplevel: the compositor wants a frame, or asks the window to close.
    void FrameWanted(THandle window);
    void CloseAsked(THandle window);

  private:
    struct TWindow {
        const TInputSurface* Surface;
        errorbox::TBoxInput* Box;
    };
    struct TLogical {
        double X = 0;
        double Y = 0;
    };

    [[nodiscard]] THandle WindowOf(const wl_surface* surface) const;
    [[nodiscard]] const TWindow* Find(THandle window) const;
    [[nodiscard]] THandle OpenBox() const;
    void Act(THandle box, errorbox::TBoxAction action);
    [[nodiscard]] TShiftState Shift() const {
        return static_cast<std::uint8_t>(modifiers_ | buttons_);
    }

    TEventQueue& queue_;
    std::function<void(THandle)> boxChanged_;
    std::map<THandle, TWindow> windows_;
    THandle pointer_ = NoHandle;  // the window under the pointer
    THandle keyboard_ = NoHandle; // the window with the keyboard focus
    TLogical at_;
    std::uint8_t modifiers_ = 0;
    std::uint8_t buttons_ = 0;
};

} // namespace forms::wayland
