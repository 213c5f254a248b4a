#pragma once

#include <cstdint>

namespace forms {

// 0x00BBGGRR. A top byte of 0xFF marks a system colour, whose low byte indexes the system palette.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clWhite = 0x00FFFFFF;

inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor cl3DLight = clSystemColor | 22;

// Plain RGB for any colour; system colours resolve through a fixed light palette.
[[nodiscard]] TColor ColorToRGB(TColor color);

[[nodiscard]] constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c & 0xFFU);
}
[[nodiscard]] constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>((c >> 8U) & 0xFFU);
}
[[nodiscard]] constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>((c >> 16U) & 0xFFU);
}
[[nodiscard]] constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8U) |
           (static_cast<TColor>(b) << 16U);
}

} // namespace forms
