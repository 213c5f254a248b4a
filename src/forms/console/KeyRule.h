#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <optional>

namespace forms::console {

// What a key does on the console, once the keymap has named it.
struct TKeyAction {
    std::optional<Word> KeyDown; // the key-down to raise, if any
    int SwitchTo = 0;            // the virtual terminal to switch to, if not 0
    friend bool operator==(const TKeyAction&, const TKeyAction&) = default;
};

// With the console's text keyboard off, switching terminals is the program's job: Ctrl+Alt+Fn
// (XF86Switch_VT_n in the keymap) switches, and its Ctrl and Alt must not close the program on
// the way. So a press of Ctrl or Alt is held back: it is raised on its release, and only when
// no other key came while it was down. Every other press is raised as it comes.
class TKeyRule {
  public:
    // ctrlAlt: both are down, for a keymap that leaves the function keys as they are.
    [[nodiscard]] TKeyAction Press(std::uint32_t keysym, bool ctrlAlt);
    [[nodiscard]] TKeyAction Release(std::uint32_t keysym);
    // Keys held when the console was switched away are not held any more.
    void Reset() { held_.reset(); }

  private:
    std::optional<Word> held_;
};

} // namespace forms::console
