#pragma once

#include "forms/xkb/XkbPtr.h"

#include <cstdint>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

namespace forms::x11 {

// The core keyboard as xkbcommon sees it: its keymap and the layout and modifiers in force,
// kept current from the server's XKB events.
class TKeyboard {
  public:
    explicit TKeyboard(xcb_connection_t* connection);

    // Sets up XKB and reads the keymap: half a dozen round trips and a keymap compile, so it
    // is done once the first window has been mapped, not before its first frame. Does nothing
    // the second time. Throws EWindowSystemError when the server lacks the XKB extension or
    // its keymap cannot be read.
    void Start();
    // The keysym a key press produces now (NoSymbol when it produces none or several, or
    // before Start).
    [[nodiscard]] std::uint32_t KeysymOf(xcb_keycode_t keycode) const;
    // Takes an XKB event (true) or leaves any other event alone (false).
    bool Handle(const xcb_generic_event_t& event);

  private:
    [[nodiscard]] bool LoadKeymap();
    [[noreturn]] void Fail(const char* what) const;
    void SelectEvents() const;

    xcb_connection_t* connection_;
    xkb::TXkbPtr<xkb_context> context_;
    xkb::TXkbPtr<xkb_keymap> keymap_;
    xkb::TXkbPtr<xkb_state> state_;
    std::int32_t device_ = -1;
    std::uint8_t eventBase_ = 0;
};

} // namespace forms::x11
