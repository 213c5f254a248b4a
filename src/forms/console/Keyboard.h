#pragma once

#include "forms/Types.h"
#include "forms/console/KeyRule.h"
#include "forms/console/KeyboardSettings.h"
#include "forms/xkb/XkbPtr.h"

#include <cstdint>
#include <xkbcommon/xkbcommon.h>

namespace forms::console {

// The keys of every keyboard on the seat, through xkbcommon with the system's keyboard
// settings, as one keyboard: what each press and release does (TKeyRule) and the modifiers.
class TKeyboard {
  public:
    explicit TKeyboard(const TKeyboardSettings& settings);

    // An evdev key code going down or up.
    [[nodiscard]] TKeyAction Key(std::uint32_t code, bool pressed);
    // Shift, Ctrl and Alt as they are now.
    [[nodiscard]] std::uint8_t Modifiers() const;
    // Forgets the keys held when the console was switched away.
    void Reset();

  private:
    [[nodiscard]] std::uint32_t KeysymOf(std::uint32_t code) const;
    [[nodiscard]] bool Active(const char* modifier) const;

    xkb::TXkbPtr<xkb_context> context_;
    xkb::TXkbPtr<xkb_keymap> keymap_;
    xkb::TXkbPtr<xkb_state> state_;
    TKeyRule rule_;
};

} // namespace forms::console
