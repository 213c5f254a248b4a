#include "forms/evdev/EvdevButtons.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <optional>

using namespace forms;
using forms::evdev::MouseButtonOf;

namespace {

// Each evdev button as the form library sees it: the button a press raises (the three main
// ones only) and the shift flag it adds while held.
TEST(EvdevButtons, OnlyTheThreeMainButtonsPressAndShowAsHeld) {
    struct TCase {
        std::uint32_t Code = 0;
        std::optional<TMouseButton> Button;
        std::uint8_t Held = 0;
    };
    const TCase cases[] = {
        {BTN_LEFT, mbLeft, ssLeft},
        {BTN_RIGHT, mbRight, ssRight},
        {BTN_MIDDLE, mbMiddle, ssMiddle},
        {BTN_SIDE, std::nullopt, 0},
        {BTN_EXTRA, std::nullopt, 0},
        {BTN_FORWARD, std::nullopt, 0},
        {BTN_BACK, std::nullopt, 0},
        {BTN_TASK, std::nullopt, 0},
        {0, std::nullopt, 0},
        {BTN_TOUCH, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto button = MouseButtonOf(c.Code);
        EXPECT_EQ(button, c.Button) << "evdev button 0x" << std::hex << c.Code;
        EXPECT_EQ(button ? ShiftFlagOf(*button) : 0, c.Held)
            << "evdev button 0x" << std::hex << c.Code;
    }
}

} // namespace
