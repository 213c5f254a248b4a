#pragma once

#include "forms/wayland/Input.h"
#include "forms/wayland/KeyRepeat.h"
#include "forms/wayland/RepeatTimer.h"
#include "forms/xkb/XkbPtr.h"

#include <cstdint>
#include <optional>
#include <xkbcommon/xkbcommon.h>

struct wl_keyboard;

namespace forms::wayland {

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

} // namespace forms::wayland
