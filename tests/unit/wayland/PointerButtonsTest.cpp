/*
 * Checks the two steps from a pointer button to the form's input: an evdev code becomes a mouse
 * button or nothing, and a mouse button becomes the shift flag for holding it.
 */
#include "forms/wayland/PointerButtons.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <optional>
#include <vector>

using namespace forms;
using forms::wayland::ButtonFlagOf;
using forms::wayland::MouseButtonOf;

namespace {

TEST(PointerButtons, OnlyTheThreeMainButtonsPress) {
    // Code 0 and BTN_TOUCH stand for codes outside the mouse buttons, which must give no button
    // either.
    const std::vector<std::pair<std::uint32_t, std::optional<TMouseButton>>> cases{
        {BTN_LEFT, mbLeft},        {BTN_RIGHT, mbRight},      {BTN_MIDDLE, mbMiddle},
        {BTN_SIDE, std::nullopt},  {BTN_EXTRA, std::nullopt}, {BTN_FORWARD, std::nullopt},
        {BTN_BACK, std::nullopt},  {BTN_TASK, std::nullopt},  {0, std::nullopt},
        {BTN_TOUCH, std::nullopt},
    };
    for (const auto& [code, button] : cases) {
        EXPECT_EQ(MouseButtonOf(code), button) << "evdev button 0x" << std::hex << code;
    }
}

TEST(PointerButtons, HeldButtonsAddTheirShiftFlags) {
    EXPECT_EQ(ButtonFlagOf(mbLeft), ssLeft);
    EXPECT_EQ(ButtonFlagOf(mbRight), ssRight);
    EXPECT_EQ(ButtonFlagOf(mbMiddle), ssMiddle);
}

} // namespace
