#pragma once

#include "forms/win32/WinApi.h"

namespace forms::win32 {

// In front, with the keyboard, as a full-screen program is on Windows.
//
// A program may take the foreground while it holds the right to: Windows gives it to a program
// the foreground program started (Explorer for a double click or the Start menu, a console
// for a typed command), and a launcher that starts it some other way passes its own on with
// AllowSetForegroundWindow. The right is lost at the user's next input elsewhere, so it is used
// at once, when the form is first shown. Where Windows still refuses (the user went on typing
// in another window, a scheduler started it), it flashes the task-bar entry; the form is then
// topmost all the same, so it covers the whole monitor, and the first click anywhere on it
// activates it and is a press like any other.
//
// Topmost only while the user is with it: when another program's window becomes active the
// form steps back behind that window, and it is raised again when activated.

// Shows window on top of everything and asks for the foreground; false if Windows refused.
bool BringToFront(HWND window);
// The window was activated: above the task bar and every other window.
void StayInFront(HWND window);
// The window lost activation to activated: behind it, unless that is one of this program's
// own windows (an error box). Windows may not say which window it is (null: one of another
// thread, or none yet), and that is another program's too.
void StepBehind(HWND window, HWND activated);

// Where a topmost window goes when it loses activation.
enum class TStepBehind {
    Stay,        // to a window of this program: it stays topmost
    AfterIt,     // right behind the activated window, which is not topmost
    TopOfNormal, // not topmost, at the top of the windows that are not (the activated window
                 // is topmost, or unknown)
};
[[nodiscard]] TStepBehind StepBehindPlace(bool activatedKnown, bool activatedOurs,
                                          bool activatedTopmost);

} // namespace forms::win32
