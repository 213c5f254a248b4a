#pragma once

#include "forms/Rect.h"
#include "forms/Types.h"

namespace forms::errorbox {

// What a key or a click does to an error box.
struct TBoxAction {
    bool Redraw = false;  // the OK button went up or down
    bool Dismiss = false; // the user has closed the box
};

// The error box's answer to the user, the same on every window system: Enter, Esc and Space
// dismiss it, and its OK button works like any push button, sunk while a primary press that
// began on it is held, acting on the release, and only if that comes over it too.
class TBoxInput {
  public:
    // The OK button, in the same coordinates as the points given below.
    explicit TBoxInput(const TRect& button) : button_(button) {}

    [[nodiscard]] TBoxAction Key(Word virtualKey) const {
        return {false,
                virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_SPACE};
    }

    // A press (down) or release of a button; primary is the left button.
    [[nodiscard]] TBoxAction Button(bool primary, bool down, TPoint at) {
        if (!primary) {
            return {};
        }
        const bool over = button_.Contains(at);
        const bool was = pressed_;
        pressed_ = down && over;
        return {pressed_ != was, !down && was && over};
    }

    [[nodiscard]] bool Pressed() const { return pressed_; }

  private:
    TRect button_;
    bool pressed_ = false;
};

} // namespace forms::errorbox
