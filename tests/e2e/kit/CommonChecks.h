#pragma once

#include "kit/Bounds.h"
#include "kit/CheckTable.h"
#include "kit/Driver.h"
#include "kit/Run.h"
#include "oracle/Walk.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The table of checks every back-end runs, written once against the driver interface. Each
// group starts the program afresh; the rows of one group share its run where they say
// "(same run)". An act the back-end cannot perform is a NOT CHECKED row with its reason.
namespace kit {

// The keys that each close the program with status 0, one list for every back-end. A chord
// is pressed in order and released in reverse; a modifier is a key-down of its own, so a
// combination closes it with its first key.
struct ClosingKey {
    std::string Name;
    std::vector<Key> Chord;
};
[[nodiscard]] const std::vector<ClosingKey>& ClosingKeys();

// Every key of the list in a run of its own, or only the first (Esc) where another suite of
// the same back-end runs them all.
enum class KeyRuns { All, First };

// The buttons that step nowhere: middle, side, extra and the wheel's four ways.
[[nodiscard]] const std::vector<Button>& IdleButtons();

// The oracle's walk pressed through the run, right for forward and left for back, each new
// screen exact within bound; afterEach, when given, is a platform's own look after each
// screen (another monitor left alone, for instance). A press the clamp swallows is seen by
// the press after it.
void WalkAlong(Run& run, const std::vector<oracle::WalkStep>& walk,
               std::chrono::milliseconds bound = StateBound,
               const std::function<void()>& afterEach = {});
// The walk every check program takes: from the run's pattern up to the last screen.
void WalkUp(Run& run, std::chrono::milliseconds bound = StateBound,
            const std::function<void()>& afterEach = {});

// Until pattern 0 fills the screen, every read of a run just started shows only pattern 0 or
// what before showed; returns the number of reads. Throws with the first stray pixel.
int ExpectFirstFrame(Run& run, const xharness::Image& before);

// Until pattern 0 fills the screen, every read shows only pattern 0 or the empty screen.
void AddFirstFrameCheck(CheckTable& table, Backend& backend);
// One run up through all fifteen screens and back down, each exact, clamped at both ends.
void AddWalkCheck(CheckTable& table, Backend& backend);
// Double clicks count twice either way; middle, side, extra and the wheel change nothing.
void AddButtonChecks(CheckTable& table, Backend& backend);
// A plain Tab tapped and then held leaves it open; presses still step after it.
void AddTabCheck(CheckTable& table, Backend& backend);
void AddClosingKeyChecks(CheckTable& table, Backend& backend, KeyRuns runs);
// Minimize and restore keep the pattern; the window manager's close ends it with 0.
void AddWindowManagerChecks(CheckTable& table, Backend& backend);
// The end of the session ends it with status 0. Last in a suite: on Wine it ends the
// Windows session of the suite.
void AddEndOfSessionCheck(CheckTable& table, Backend& backend);
// A throwing handler's box, dismissed, leaves it on its pattern; presses step again.
void AddErrorBoxCheck(CheckTable& table, Backend& backend);

// All of the above, in that order, with the error box before the end of the session.
void AddCommonChecks(CheckTable& table, Backend& backend, KeyRuns keys = KeyRuns::All);

} // namespace kit
