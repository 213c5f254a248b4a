#pragma once

#include <cstdint>
#include <memory>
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
    struct TFreeContext {
        void operator()(xkb_context* p) const { xkb_context_unref(p); }
    };
    struct TFreeKeymap {
        void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
    };
    struct TFreeState {
        void operator()(xkb_state* p) const { xkb_state_unref(p); }
    };

    [[nodiscard]] bool LoadKeymap();
    [[noreturn]] void Fail(const char* what) const;
    void SelectEvents() const;

    xcb_connection_t* connection_;
    std::unique_ptr<xkb_context, TFreeContext> context_;
    std::unique_ptr<xkb_keymap, TFreeKeymap> keymap_;
    std::unique_ptr<xkb_state, TFreeState> state_;
    std::int32_t device_ = -1;
    std::uint8_t eventBase_ = 0;
};

} // namespace forms::x11
