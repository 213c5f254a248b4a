// Where the form goes when another window takes the activation from it.
#include "forms/win32/Foreground.h"

#include <gtest/gtest.h>

using namespace forms::win32;

namespace {

TEST(Win32Foreground, LosingActivationToAnotherProgramAlwaysEndsTopmost) {
    struct TCase {
        const char* What;
        bool Known;
        bool Ours;
        bool Topmost;
        TStepBehind Place;
    };
    // A window that is not known decides the place by itself, whatever the other two flags would
    // say. For a known one, Ours outranks Topmost, so the form's own error box leaves it in place.
    // Directly behind another program's topmost window the form would still be topmost, hence
    // TopOfNormal.
    const TCase cases[] = {
        {"another program's window", true, false, false, TStepBehind::AfterIt},
        {"another program's topmost window (Task Manager)", true, false, true,
         TStepBehind::TopOfNormal},
        {"its own error box", true, true, true, TStepBehind::Stay},
        {"its own window, not topmost", true, true, false, TStepBehind::Stay},
        {"a window Windows does not name (null lParam)", false, false, false,
         TStepBehind::TopOfNormal},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(StepBehindPlace(c.Known, c.Ours, c.Topmost), c.Place) << c.What;
    }
}

} // namespace
