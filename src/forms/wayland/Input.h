#pragma once

#include "forms/EventQueue.h"
#include "forms/Rect.h"
#include "forms/Types.h"
#include "forms/errorbox/BoxInput.h"
#include "forms/wayland/Handles.h"
#include "forms/xkb/XkbPtr.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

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

// When a held key repeats: Delay after the press, then every Interval.
struct TRepeatTiming {
    std::chrono::nanoseconds Delay{0};
    std::chrono::nanoseconds Interval{0};
    friend bool operator==(const TRepeatTiming&, const TRepeatTiming&) = default;
};

// From wl_keyboard.repeat_info: rate in repeats per second (0 switches repeat off), delay in
// milliseconds. Nothing when keys do not repeat. Both times are at least one nanosecond, as a
// zero would disarm the timer instead of firing it at once.
[[nodiscard]] std::optional<TRepeatTiming> RepeatTimingFor(std::int32_t rate, std::int32_t delayMs);

// A timerfd that ticks only while a key is held, so an idle program wakes for nothing.
class TRepeatTimer {
  public:
    TRepeatTimer();
    void Arm(const TRepeatTiming& timing);
    void Disarm();
    [[nodiscard]] int Fd() const { return fd_.Get(); }
    // Ticks since the last call; 0 when none (the timer is non-blocking).
    [[nodiscard]] std::uint64_t TakeTicks();

  private:
    TUniqueFd fd_;
};

// The seat's keyboard: keys by keysym through the keymap the compositor sends, modifiers,
// and the repeat the client has to make itself on Wayland, all handed to the input.
class TKeyboard {
  public:
    TKeyboard(wl_keyboard* keyboard, TInput& input);
    TKeyboard(const TKeyboard&) = delete;
    TKeyboard& operator=(const TKeyboard&) = delete;
    ~TKeyboard();

    [[nodiscard]] int RepeatFd() const { return timer_.Fd(); }
    // Raises the repeats that fell due.
    void OnRepeatTimer();

  private:
    struct TListener;
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void Press(std::uint32_t key);
    void Release(std::uint32_t key);
    void Report(std::uint32_t key);
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);
    void StopRepeat();

    wl_keyboard* keyboard_;
    TInput& input_;
    xkb::TXkbPtr<xkb_context> context_;
    xkb::TXkbPtr<xkb_keymap> keymap_;
    xkb::TXkbPtr<xkb_state> xkbState_;
    std::optional<TRepeatTiming> repeat_;
    std::optional<std::uint32_t> repeatingKey_;
    TRepeatTimer timer_;
};

// The seat's pointer: where it is and its buttons, handed to the input, and the standard arrow
// over our windows.
class TPointer {
  public:
    TPointer(wl_pointer* pointer, wl_compositor* compositor, wl_shm* shm, TInput& input);
    TPointer(const TPointer&) = delete;
    TPointer& operator=(const TPointer&) = delete;
    ~TPointer();

  private:
    struct TListener;
    void Enter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void ShowArrow(std::uint32_t serial, double pixelScale);

    wl_pointer* pointer_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    TInput& input_;
    TWlPtr<wl_surface> cursorSurface_;
    TWlPtr<wl_cursor_theme> theme_;
    int themeScale_ = 0;
};

// One seat and whichever of keyboard and pointer it has right now; either may come and go.
class TSeat {
  public:
    TSeat(wl_seat* seat, std::uint32_t name, wl_compositor* compositor, wl_shm* shm, TInput& input);
    TSeat(const TSeat&) = delete;
    TSeat& operator=(const TSeat&) = delete;
    ~TSeat();

    [[nodiscard]] std::uint32_t Name() const { return name_; }
    // The repeat timer to watch, or -1 without a keyboard.
    [[nodiscard]] int RepeatFd() const { return keyboard_ ? keyboard_->RepeatFd() : -1; }
    void OnRepeatTimer() {
        if (keyboard_) {
            keyboard_->OnRepeatTimer();
        }
    }

  private:
    struct TListener;
    void Capabilities(std::uint32_t capabilities);

    wl_seat* seat_;
    std::uint32_t name_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    TInput& input_;
    std::unique_ptr<TKeyboard> keyboard_;
    std::unique_ptr<TPointer> pointer_;
};

} // namespace forms::wayland
