#pragma once

#include <cstdint>

namespace forms {

using Word = std::uint16_t;
using THandle = std::uint32_t;
inline constexpr THandle NoHandle = 0;

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum TShiftFlag : std::uint8_t {
    ssShift = 1U << 0U,
    ssAlt = 1U << 1U,
    ssCtrl = 1U << 2U,
    ssLeft = 1U << 3U,
    ssRight = 1U << 4U,
    ssMiddle = 1U << 5U,
    ssDouble = 1U << 6U,
};

// The flag a mouse button adds to the shift state while it is held.
[[nodiscard]] constexpr TShiftFlag ShiftFlagOf(TMouseButton button) {
    switch (button) {
    case mbLeft:
        return ssLeft;
    case mbRight:
        return ssRight;
    case mbMiddle:
        return ssMiddle;
    }
    return TShiftFlag{};
}

class TShiftState {
  public:
    constexpr TShiftState() = default;
    // cppcheck-suppress noExplicitConstructor
    constexpr TShiftState(std::uint8_t bits) : bits_(bits) {} // NOLINT(google-explicit-constructor)
    [[nodiscard]] constexpr bool Contains(TShiftFlag f) const { return (bits_ & f) != 0; }
    [[nodiscard]] constexpr std::uint8_t Bits() const { return bits_; }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

  private:
    std::uint8_t bits_ = 0;
};

// Virtual key codes the library needs to name; any other key arrives under its own non-zero code.
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_MENU = 0x12;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_F1 = 0x70;
inline constexpr Word VK_F10 = 0x79;
inline constexpr Word VK_OTHER = 0xFF; // a key with no code of its own here

} // namespace forms
