#include "forms/web/PageInput.h"

#include <gtest/gtest.h>
#include <optional>

using namespace forms;
using namespace forms::web;

namespace {

// MouseEvent.button as the form library sees it: the three main buttons press, the side
// buttons (back, forward) and anything else are no press.
TEST(PageInput, OnlyTheThreeMainButtonsPress) {
    const struct {
        int Dom = 0;
        std::optional<TMouseButton> Button;
    } cases[] = {{0, mbLeft},       {1, mbMiddle},     {2, mbRight},      {3, std::nullopt},
                 {4, std::nullopt}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonOf(c.Dom), c.Button) << "button " << c.Dom;
    }
}

// The page's keyCode is the library's virtual key: Tab stays Tab (so that the form keeps
// its rule), and a key with no code is still a key, which ends the test.
TEST(PageInput, KeysKeepTheirVirtualKeyAndNoneIsLost) {
    const struct {
        int Code = 0;
        Word Key = 0;
    } cases[] = {{9, VK_TAB},     {13, VK_RETURN}, {16, VK_SHIFT},  {17, VK_CONTROL}, {18, VK_MENU},
                 {27, VK_ESCAPE}, {39, VK_RIGHT},  {112, VK_F1},    {121, VK_F10},    {81, 81},
                 {0, VK_OTHER},   {229, VK_OTHER}, {255, VK_OTHER}, {-3, VK_OTHER}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyOf(c.Code), c.Key) << "keyCode " << c.Code;
    }
}

TEST(PageInput, ModifiersAsThePagePacksThem) {
    EXPECT_EQ(ShiftOf(0).Bits(), 0);
    EXPECT_EQ(ShiftOf(1).Bits(), ssShift);
    EXPECT_EQ(ShiftOf(2).Bits(), ssCtrl);
    EXPECT_EQ(ShiftOf(4).Bits(), ssAlt);
    EXPECT_EQ(ShiftOf(7).Bits(), ssShift | ssCtrl | ssAlt);
}

// The halves of a touch screen, at both edges and around the middle of an odd width.
TEST(PageInput, TapRightHalfForwardLeftHalfBack) {
    const struct {
        int X = 0;
        int Width = 0;
        TMouseButton Button = mbLeft;
    } cases[] = {{0, 1366, mbLeft},     {682, 1366, mbLeft},  {683, 1366, mbRight},
                 {1365, 1366, mbRight}, {1024, 2049, mbLeft}, {1025, 2049, mbRight}};
    for (const auto& c : cases) {
        EXPECT_EQ(TapButton(c.X, c.Width), c.Button) << c.X << " of " << c.Width;
    }
}

} // namespace
