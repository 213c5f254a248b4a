/*
 * Feeds key symbols to a TKeyRule and checks the action each press or release returns: a key to
 * raise, a terminal to switch to, or nothing. The rule remembers held modifiers between calls, so
 * the order of the calls within a test matters, and each scenario starts with a new rule.
 */
#include "forms/console/KeyRule.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

using namespace forms;
using forms::console::TKeyAction;
using forms::console::TKeyRule;

namespace {

const TKeyAction Nothing{};

TKeyAction Down(Word key) {
    // The second value is the terminal to switch to; 0 means no switch.
    return {key, 0};
}

TEST(KeyRule, OrdinaryKeysAreRaisedAsTheyGoDown) {
    TKeyRule rule;
    EXPECT_EQ(rule.Press(XKB_KEY_Tab, false), Down(VK_TAB));
    EXPECT_EQ(rule.Press(XKB_KEY_Tab, false), Down(VK_TAB)); // held: repeated by the device
    EXPECT_EQ(rule.Release(XKB_KEY_Tab), Nothing);
    EXPECT_EQ(rule.Press(XKB_KEY_Shift_L, false), Down(VK_SHIFT));
    EXPECT_EQ(rule.Press(XKB_KEY_q, false), Down('Q'));
}

TEST(KeyRule, CtrlOrAltAloneIsRaisedOnItsRelease) {
    TKeyRule rule;
    EXPECT_EQ(rule.Press(XKB_KEY_Control_L, false), Nothing);
    EXPECT_EQ(rule.Release(XKB_KEY_Control_L), Down(VK_CONTROL));
    EXPECT_EQ(rule.Press(XKB_KEY_Alt_L, false), Nothing);
    // With Alt already down, Ctrl doesn't start anew: the first release raises Alt's key, and the
    // second raises nothing, so the pair gives one key.
    EXPECT_EQ(rule.Press(XKB_KEY_Control_R, false), Nothing);
    EXPECT_EQ(rule.Release(XKB_KEY_Control_R), Down(VK_MENU)); // the one held first
    EXPECT_EQ(rule.Release(XKB_KEY_Alt_L), Nothing);
}

TEST(KeyRule, CtrlWithAnotherKeyIsThatKey) {
    TKeyRule rule;
    EXPECT_EQ(rule.Press(XKB_KEY_Control_L, false), Nothing);
    // The key in between uses up the lone Ctrl, so its release stays silent.
    EXPECT_EQ(rule.Press(XKB_KEY_c, false), Down('C'));
    EXPECT_EQ(rule.Release(XKB_KEY_Control_L), Nothing);
}

TEST(KeyRule, CtrlAltFunctionKeySwitchesTerminalsAndRaisesNothing) {
    // A keymap may turn Ctrl+Alt+F2 into a switch symbol or leave it as F2; both must end in
    // terminal 2.
    for (const bool keymapSwitches : {true, false}) {
        TKeyRule rule;
        EXPECT_EQ(rule.Press(XKB_KEY_Control_L, false), Nothing);
        EXPECT_EQ(rule.Press(XKB_KEY_Alt_L, false), Nothing);
        const TKeyAction action = keymapSwitches ? rule.Press(XKB_KEY_XF86Switch_VT_2, true)
                                                 : rule.Press(XKB_KEY_F2, true);
        EXPECT_EQ(action, (TKeyAction{std::nullopt, 2})) << keymapSwitches;
        EXPECT_EQ(rule.Release(XKB_KEY_Alt_L), Nothing);
        EXPECT_EQ(rule.Release(XKB_KEY_Control_L), Nothing);
    }
    TKeyRule rule;
    EXPECT_EQ(rule.Press(XKB_KEY_XF86Switch_VT_12, true), (TKeyAction{std::nullopt, 12}));
    // The same F2 symbol gave a switch above with true; with false it is raised as a key.
    EXPECT_EQ(rule.Press(XKB_KEY_F2, false), Down(VK_F1 + 1)); // F2 alone is a key like any
}

TEST(KeyRule, HeldKeysAreForgottenAfterASwitch) {
    TKeyRule rule;
    EXPECT_EQ(rule.Press(XKB_KEY_Control_L, false), Nothing);
    // Without this the release below would raise VK_CONTROL, as for Ctrl pressed alone.
    rule.Reset();
    EXPECT_EQ(rule.Release(XKB_KEY_Control_L), Nothing);
}

} // namespace
