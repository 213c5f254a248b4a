#pragma once

#include "CheckTable.h"
#include "SuiteContext.h"
#include "xharness/Desktop.h"
#include "xharness/Rectangle.h"

namespace e2e {

// Groups of checks, each run against a desktop that is already up. A check starts the
// program afresh, except where rows form one sequence: the fifteen patterns, the rows of
// one window's state, and rows marked "(same run)".

// First frame, coverage of the primary monitor and window state, all fifteen patterns.
void AddScreenChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);
void AddFirstFrameCheck(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);
void AddCoverageChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);
void AddPatternChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// One run start to Shift: the first frame, every pattern after a right press, Tab, Shift.
void AddWalkChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// One top-level window, its names, class, pid and icon.
void AddTaskBarChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// Clamps, the buttons that do nothing, double clicks, a burst.
void AddPressChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// Closing from the window manager, SIGTERM, iconify and restore.
void AddLifecycleChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// Held Tab, then each closing key in a run of its own.
void AddKeyChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);
void AddOneKeyCheck(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// No display, nothing listening, a server that refuses us.
void AddStartUpErrorChecks(CheckTable& table, const SuiteContext& context);

// Two monitors on Xorg's dummy driver, the primary not at the origin.
void AddTwoMonitorChecks(CheckTable& table, const SuiteContext& context);

// The error box of the throwing program.
void AddErrorBoxChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

// PNG files of patterns 0, 7 and 14 and of the error box, into context.Shots.
void AddScreenshots(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context);

} // namespace e2e
