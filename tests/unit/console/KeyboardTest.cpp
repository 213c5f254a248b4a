#include "forms/console/Keyboard.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

using namespace forms;
using forms::console::TKeyAction;
using forms::console::TKeyboard;
using forms::console::TKeyboardSettings;

namespace {

// The system's own XKB data, as on a console: the settings must reach the keymap.
class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_LAYOUT",
                                 "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS"}) {
            unsetenv(name);
        }
    }

    static TKeyAction Tap(TKeyboard& keyboard, std::uint32_t code) {
        const TKeyAction down = keyboard.Key(code, true);
        const TKeyAction up = keyboard.Key(code, false);
        EXPECT_EQ(up, TKeyAction{});
        return down;
    }
};

TEST_F(Keyboard, TheLayoutComesFromTheSettings) {
    TKeyboard german(TKeyboardSettings{"pc105", "de", "", ""});
    EXPECT_EQ(Tap(german, KEY_Y).KeyDown, Word{'Z'});
    TKeyboard standard(TKeyboardSettings{});
    EXPECT_EQ(Tap(standard, KEY_Y).KeyDown, Word{'Y'});
    // A layout this system lacks: the defaults, not a dead keyboard.
    TKeyboard unknown(TKeyboardSettings{"", "no-such-layout", "", ""});
    EXPECT_EQ(Tap(unknown, KEY_Y).KeyDown, Word{'Y'});
}

TEST_F(Keyboard, TabEnterAndModifiers) {
    TKeyboard keyboard(TKeyboardSettings{});
    EXPECT_EQ(Tap(keyboard, KEY_TAB).KeyDown, VK_TAB);
    EXPECT_EQ(Tap(keyboard, KEY_KPENTER).KeyDown, VK_RETURN);
    EXPECT_EQ(keyboard.Key(KEY_LEFTSHIFT, true).KeyDown, VK_SHIFT);
    EXPECT_EQ(keyboard.Modifiers(), ssShift);
    EXPECT_EQ(keyboard.Key(KEY_TAB, true).KeyDown, VK_TAB); // Shift+Tab is Tab still
    EXPECT_EQ(keyboard.Key(KEY_LEFTSHIFT, false), TKeyAction{});
    EXPECT_EQ(keyboard.Modifiers(), 0);
}

TEST_F(Keyboard, CtrlAltF2SwitchesAndForgetsTheHeldKeysAfterwards) {
    TKeyboard keyboard(TKeyboardSettings{});
    EXPECT_EQ(keyboard.Key(KEY_LEFTCTRL, true), TKeyAction{});
    EXPECT_EQ(keyboard.Key(KEY_LEFTALT, true), TKeyAction{});
    EXPECT_EQ(keyboard.Key(KEY_F2, true), (TKeyAction{std::nullopt, 2}));
    // The releases happen on the other console; back here nothing is held.
    keyboard.Reset();
    EXPECT_EQ(keyboard.Modifiers(), 0);
    EXPECT_EQ(Tap(keyboard, KEY_F2).KeyDown, Word{VK_F1 + 1});
}

} // namespace
