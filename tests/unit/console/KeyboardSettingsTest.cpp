/*
 * Parses keyboard configuration text and compares the whole result, whose fields are model,
 * layout, variant and options in that order. Text that sets none of them gives default settings.
 */
#include "forms/console/KeyboardSettings.h"

#include <gtest/gtest.h>

using forms::console::ParseKeyboardSettings;
using forms::console::TKeyboardSettings;

namespace {

TEST(KeyboardSettings, ReadsDebiansFile) {
    const char* file = R"(# KEYBOARD CONFIGURATION FILE

# Consult the keyboard(5) manual page.

XKBMODEL="pc105"
XKBLAYOUT="de,us"
XKBVARIANT="nodeadkeys,"
XKBOPTIONS="grp:alt_shift_toggle,terminate:ctrl_alt_bksp"

BACKSPACE="guess"
)";
    // Comma lists are kept whole, including the trailing comma of the variant, and BACKSPACE is
    // left out.
    EXPECT_EQ(ParseKeyboardSettings(file),
              (TKeyboardSettings{"pc105", "de,us", "nodeadkeys,",
                                 "grp:alt_shift_toggle,terminate:ctrl_alt_bksp"}));
}

TEST(KeyboardSettings, ShellQuotingCommentsAndTheLastAssignment) {
    const char* file = "  XKBMODEL=pc104   # a bare word ends at a blank\n"
                       "export XKBLAYOUT='fr'\r\n"
                       "XKBLAYOUT=\"gb\"\n"
                       "#XKBVARIANT=\"dvorak\"\n"
                       "XKBOPTIONS=\"\"\n"
                       "NOT_XKBMODEL=\"x\"\n"
                       "garbage without an equals sign\n"
                       "XKBVARIANT=\"unterminated";
    // The later layout gb replaces fr, the commented dvorak is ignored, NOT_XKBMODEL doesn't count
    // as the model, and a quote left open runs to the end of the text.
    EXPECT_EQ(ParseKeyboardSettings(file), (TKeyboardSettings{"pc104", "gb", "unterminated", ""}));
}

TEST(KeyboardSettings, NothingSetLeavesEveryNameToXkbcommon) {
    EXPECT_EQ(ParseKeyboardSettings(""), TKeyboardSettings{});
    EXPECT_EQ(ParseKeyboardSettings("# only a comment\n\n"), TKeyboardSettings{});
}

} // namespace
