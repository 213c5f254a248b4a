#pragma once

#include "SuiteContext.h"
#include "kit/CheckTable.h"

namespace robustness {

struct Context : e2e::SuiteContext {
    // False on a sanitizer build, whose allocator holds freed memory back on purpose; there
    // the leak checker at exit proves what the resident figures prove on a plain build.
    bool MemoryFlatChecked = true;
};

// Faults that must leave no window and no process behind, each group run on X servers of
// its own. Every check starts the program afresh unless its name says it continues.

// The X server killed under the running program, with a pattern up, with the error box up
// and in the middle of a burst of presses.
void AddServerLossChecks(kit::CheckTable& table, const Context& context);

// SIGTERM, SIGHUP and SIGINT while the error box is up.
void AddSignalWithBoxChecks(kit::CheckTable& table, const Context& context);

// A handler that throws 1,000 times in a row: one box at a time, memory flat, still answering.
void AddThrowStormChecks(kit::CheckTable& table, const Context& context);

// 2,000 XTest presses at full speed: the final pattern is the model's, memory flat.
void AddPressStormChecks(kit::CheckTable& table, const Context& context);

// The window destroyed by another client, with and without a window manager: one line on
// standard error and status 1; the error box destroyed: the program goes on.
void AddWindowDestroyedChecks(kit::CheckTable& table, const Context& context);

// DISPLAY empty or malformed: one line on standard error and status 1.
void AddDisplayErrorChecks(kit::CheckTable& table, const Context& context);

// One walk through the program and the error box, with timeouts for a run under valgrind
// (scripts/valgrind-walk.sh); not registered with CTest.
void AddWalkChecks(kit::CheckTable& table, const Context& context);

} // namespace robustness
