#pragma once

#include "forms/Event.h"
#include "forms/Types.h"

struct wl_surface;

namespace forms::wayland {

// Where the seat's devices send what they translate, and how they learn about our windows.
class TInputSink {
  public:
    TInputSink() = default;
    TInputSink(const TInputSink&) = delete;
    TInputSink& operator=(const TInputSink&) = delete;
    virtual void Post(const TEvent& event) = 0;
    // Releases raise nothing in the form library; an error box's button acts on them.
    virtual void ButtonReleased(THandle window, TMouseButton button, TPoint pos) = 0;
    // NoHandle for a surface that is not one of our windows (the cursor, say).
    [[nodiscard]] virtual THandle WindowOf(wl_surface* surface) const = 0;
    // Device pixels per logical one.
    [[nodiscard]] virtual double ScaleOf(THandle window) const = 0;

  protected:
    ~TInputSink() = default;
};

// Modifiers from the keyboard and buttons from the pointer, as one shift state.
struct TInputState {
    std::uint8_t Modifiers = 0;
    std::uint8_t Buttons = 0;
    [[nodiscard]] TShiftState Shift() const {
        return static_cast<std::uint8_t>(Modifiers | Buttons);
    }
};

} // namespace forms::wayland
