#pragma once

#include "xharness/Connection.h"

#include <chrono>
#include <cstdint>
#include <xcb/xcb.h>

namespace xharness {

// Real input events through the XTest extension, as from the core pointer and keyboard.
// Keys are named by keysym and found in the server's keyboard mapping.
class Input {
  public:
    explicit Input(Connection& connection);

    void MovePointer(int x, int y);
    void ButtonDown(int button);
    void ButtonUp(int button);
    // Press and release.
    void Click(int button);

    void KeyDown(std::uint32_t keysym);
    void KeyUp(std::uint32_t keysym);
    // Press and release.
    void Tap(std::uint32_t keysym);

    [[nodiscard]] xcb_keycode_t KeycodeOf(std::uint32_t keysym) const;

  private:
    void Fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);

    Connection& connection_;
};

} // namespace xharness
