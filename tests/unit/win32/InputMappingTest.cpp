// What Windows' mouse and key messages become for the form.
#include "forms/win32/InputMapping.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace forms;
using namespace forms::win32;

namespace {

TEST(Win32InputMapping, DownsAndDoubleClicksOfTheThreeMainButtonsPress) {
    const std::vector<std::pair<UINT, std::optional<TButtonPress>>> cases{
        {WM_LBUTTONDOWN, TButtonPress{mbLeft, false}},
        {WM_LBUTTONDBLCLK, TButtonPress{mbLeft, true}},
        {WM_RBUTTONDOWN, TButtonPress{mbRight, false}},
        {WM_RBUTTONDBLCLK, TButtonPress{mbRight, true}},
        {WM_MBUTTONDOWN, TButtonPress{mbMiddle, false}},
        {WM_MBUTTONDBLCLK, TButtonPress{mbMiddle, true}},
        {WM_LBUTTONUP, std::nullopt},
        {WM_RBUTTONUP, std::nullopt},
        {WM_MBUTTONUP, std::nullopt},
        {WM_XBUTTONDOWN, std::nullopt}, // the side buttons
        {WM_XBUTTONDBLCLK, std::nullopt},
        {WM_MOUSEWHEEL, std::nullopt},
        {WM_MOUSEHWHEEL, std::nullopt},
        {WM_NCLBUTTONDOWN, std::nullopt},
        {WM_MOUSEMOVE, std::nullopt},
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(ButtonPressOf(message), expected) << "message 0x" << std::hex << message;
    }
}

TEST(Win32InputMapping, MouseKeysAndAltBecomeShiftFlags) {
    struct TCase {
        WPARAM MouseKeys;
        bool Alt;
        bool Double;
        std::uint8_t Bits;
    };
    const std::vector<TCase> cases{
        {0, false, false, 0},
        {MK_SHIFT, false, false, ssShift},
        {MK_CONTROL, false, false, ssCtrl},
        {0, true, false, ssAlt}, // Alt is no MK_ flag: it comes from the key state
        {MK_LBUTTON, false, false, ssLeft},
        {MK_RBUTTON, false, true, ssRight | ssDouble},
        {MK_MBUTTON, false, false, ssMiddle},
        {MK_SHIFT | MK_CONTROL | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, true, true,
         ssShift | ssCtrl | ssAlt | ssLeft | ssRight | ssMiddle | ssDouble},
        {MK_XBUTTON1 | MK_XBUTTON2, false, false, 0}, // side buttons have no flag
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MouseShiftStateOf(c.MouseKeys, c.Alt, c.Double), TShiftState(c.Bits))
            << "MK_ 0x" << std::hex << c.MouseKeys << " alt " << c.Alt << " double " << c.Double;
    }
    EXPECT_EQ(KeyShiftStateOf({}), TShiftState(0));
    EXPECT_EQ(KeyShiftStateOf({true, false, false}), TShiftState(ssShift));
    EXPECT_EQ(KeyShiftStateOf({false, true, false}), TShiftState(ssCtrl));
    EXPECT_EQ(KeyShiftStateOf({false, false, true}), TShiftState(ssAlt));
    EXPECT_EQ(KeyShiftStateOf({true, true, true}), TShiftState(ssShift | ssCtrl | ssAlt));
}

// Every key-down is the key itself but two: PrintScreen is Windows' own, and VK_PROCESSKEY
// is the key the input method says it stands for, so that a Tab under an IME stays a Tab.
TEST(Win32InputMapping, KeysAreThemselvesButPrintScreenAndTheInputMethodsKey) {
    struct TCase {
        WPARAM VirtualKey;
        UINT ImeKey;
        std::optional<Word> Key;
    };
    const std::vector<TCase> cases{
        {VK_ESCAPE, 0, VK_ESCAPE},
        {VK_TAB, 0, VK_TAB},
        {VK_SHIFT, 0, VK_SHIFT},
        {VK_MENU, 0, VK_MENU},
        {VK_F10, 0, VK_F10},
        {'A', 0, Word{'A'}},
        {VK_SNAPSHOT, 0, std::nullopt},
        {VK_PROCESSKEY, VK_TAB, VK_TAB},
        {VK_PROCESSKEY, 'K', Word{'K'}},
        // An input method that names no key: still a key press, so it closes.
        {VK_PROCESSKEY, 0, Word{VK_PROCESSKEY}},
        {VK_PROCESSKEY, VK_PROCESSKEY, Word{VK_PROCESSKEY}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyOf(c.VirtualKey, c.ImeKey), c.Key)
            << "VK 0x" << std::hex << c.VirtualKey << " IME 0x" << c.ImeKey;
    }
}

} // namespace
