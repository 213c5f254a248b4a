#pragma once

#include "SuiteContext.h"
#include "kit/CheckTable.h"
#include "xharness/Desktop.h"
#include "xharness/Rectangle.h"

namespace e2e {

// The X-only groups of checks, each run against a desktop that is already up, beside the
// kit's common checks (kit/CommonChecks.h) that every back-end runs. A check starts the
// program afresh, except where rows form one sequence: the rows of one window's state and
// rows marked "(same run)".

// Every read of the monitor, whole frames and single rows, from before the start until the
// first frame is whole, is the root or blue; off the monitor nothing changes.
void AddFirstFrameCheck(kit::CheckTable& table, xharness::Desktop& desktop,
                        const SuiteContext& context);
// The window covers exactly the primary monitor, fullscreen, undecorated.
void AddCoverageChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                       const SuiteContext& context);

// One run start to Shift: the first frame, every pattern after a right press, Tab, Shift.
void AddWalkChecks(kit::CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// One top-level window, its names, class, pid and icon.
void AddTaskBarChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                      const SuiteContext& context);

// Presses that must repaint nothing (at the clamps, the buttons that do nothing), a burst, and
// presses made while the program is stopped.
void AddPressChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context);

// SIGHUP and SIGINT end it with status 0.
void AddLifecycleChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                        const SuiteContext& context);

// The screen saver held off while the pattern shows, and let go at the end and when minimized.
void AddScreenSaverChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                          const SuiteContext& context);

// The keyboard focus taken from another window, on a press, and back from the error box.
void AddFocusChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context);

// The pointer over the window: the theme's arrow, or the cursor font's.
void AddCursorChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                     const SuiteContext& context);

// No display, nothing listening, a server that refuses us.
void AddStartUpErrorChecks(kit::CheckTable& table, const SuiteContext& context);

// Two monitors on Xorg's dummy driver, the primary not at the origin.
void AddTwoMonitorChecks(kit::CheckTable& table, const SuiteContext& context);

// The error box of the throwing program.
void AddErrorBoxChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                       const SuiteContext& context);

// PNG files of patterns 0, 7 and 14 and of the error box, into context.Shots.
void AddScreenshots(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context);

} // namespace e2e
