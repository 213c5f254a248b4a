#pragma once

#include <cstdint>

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

namespace kwin_e2e {

// KWin's fake-input protocol, the only input a virtual KWin has: one client, connected for
// as long as the object lives (KWin drops the presses of a client that has gone). Every act
// returns once KWin has processed it; each throws std::runtime_error when KWin is gone.
class FakeInput {
  public:
    // On $WAYLAND_DISPLAY; throws when KWin offers no fake input or refuses it.
    FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;
    ~FakeInput();

    // Absolute motion, in KWin's logical coordinates.
    void MoveTo(double x, double y);
    // An evdev button code (BTN_LEFT, ...) pressed or released.
    void Button(std::uint32_t code, bool pressed);
    // One wheel step on an axis (WL_POINTER_AXIS_*), its sign the direction.
    void Axis(std::uint32_t axis, double value);
    // An evdev key code pressed or released.
    void Key(std::uint32_t code, bool pressed);

  private:
    void Sync();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

} // namespace kwin_e2e
