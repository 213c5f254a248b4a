/*
 * Sends clicks and keys to the running program and checks what follows on the screen or in its
 * process. The caller's TPosition carries the expected screen from one check to the next: a press
 * updates it by the oracle's rule and then waits for the screen to match. It must therefore agree
 * with what is shown when a check begins.
 */
#include "Checks.h"
#include "Input.h"
#include "Report.h"
#include "Screen.h"
#include "Wait.h"
#include "oracle/Patterns.h"

namespace driver {

namespace {

POINT Middle(const RECT& monitor) {
    return POINT{(monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2};
}

void Press(TPosition& position, bool right, int times, const RECT& monitor) {
    Click(Middle(monitor), right ? TButton::Right : TButton::Left, times);
    // A double click is two presses.
    for (int i = 0; i < times; ++i) {
        position.Screen =
            oracle::Stepped(position.Screen, right ? oracle::Step::Forward : oracle::Step::Back);
    }
    WaitForScreen(position.Screen, monitor, ChangeBound);
}

} // namespace

void StepTo(TPosition& position, int target, const RECT& monitor) {
    // Forward only: a target at or below the current screen sends nothing. With one screen per
    // press, going from 0 to 5 takes two double clicks and one single click.
    while (target - position.Screen >= 2) {
        Press(position, true, 2, monitor);
    }
    if (target > position.Screen) {
        Press(position, true, 1, monitor);
    }
}

void DoubleClick(TPosition& position, bool right, const RECT& monitor) {
    Press(position, right, 2, monitor);
}

void ExpectTabStaysOpen(const TVeskora& veskora, const TPosition& position, const RECT& monitor) {
    Expect(veskora.Running(), "veskora.exe had already ended before the Tab");
    Tap(VK_TAB);
    // Here the wait running out is the success, so a pass takes the whole of StaysOpenWait.
    const bool ended = WaitUntil([&] { return !veskora.Running(); }, StaysOpenWait);
    Expect(!ended, "a plain Tab closed it");
    WaitForScreen(position.Screen, monitor, ChangeBound);
}

void ExpectKeyCloses(const TVeskora& veskora, WORD virtualKey) {
    // An ended program's status would pass for the key's.
    Expect(veskora.Running(), "veskora.exe had already ended before the key");
    Tap(virtualKey);
    const auto status = veskora.WaitForExit(ExitBound);
    Expect(status.has_value(),
           "still running " + std::to_string(ExitBound.count()) + " ms after the key");
    Expect(*status == 0, "ended with status " + std::to_string(*status));
}

} // namespace driver
