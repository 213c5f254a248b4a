/*
 * Stateless translations of the page's raw numbers into the library's buttons, keys and shift
 * states; a button or key without a match gives nullopt or VK_OTHER, and other modifier bits are
 * ignored.
 */
#include "forms/web/PageInput.h"

#include <cstdint>

namespace forms::web {

std::optional<TMouseButton> ButtonOf(int domButton) {
    switch (domButton) {
    case 0:
        return mbLeft;
    case 1:
        return mbMiddle;
    case 2:
        return mbRight;
    default:
        return std::nullopt;
    }
}

Word KeyOf(int keyCode) {
    constexpr int ImeProcessing = 229;
    if (keyCode <= 0 || keyCode >= VK_OTHER || keyCode == ImeProcessing) {
        return VK_OTHER;
    }
    return static_cast<Word>(keyCode);
}

TShiftState ShiftOf(int modifiers) {
    unsigned bits = 0;
    if ((modifiers & 1) != 0) {
        bits |= ssShift;
    }
    if ((modifiers & 2) != 0) {
        bits |= ssCtrl;
    }
    if ((modifiers & 4) != 0) {
        bits |= ssAlt;
    }
    return {static_cast<std::uint8_t>(bits)};
}

TMouseButton TapButton(int x, int width) {
    // Doubling x avoids rounding width / 2: at width 101, x 50 gives 100 and is left, x 51 gives
    // 102 and is right.
    return 2 * x >= width ? mbRight : mbLeft;
}

} // namespace forms::web
