#include "kit/CommonChecks.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/Run.h"
#include "xharness/Wait.h"

#include <functional>
#include <span>

namespace kit {

namespace {

// Runs check, or a NOT CHECKED row when the back-end cannot perform act.
void RunWith(CheckTable& table, const Backend& backend, Act act, const std::string& name,
             const std::function<void()>& check) {
    // Asked before the check is run, so no program is started for an act that cannot be performed.
    if (const auto why = backend.CannotDo(act); !why.empty()) {
        table.NotChecked(name, why);
        return;
    }
    table.Run(name, check);
}

} // namespace

const std::vector<Button>& IdleButtons() {
    static const std::vector<Button> buttons = {
        Button::Middle,    Button::Side,      Button::Extra,     Button::WheelUp,
        Button::WheelDown, Button::WheelLeft, Button::WheelRight};
    return buttons;
}

void WalkAlong(Run& run, const std::vector<oracle::WalkStep>& walk, std::chrono::milliseconds bound,
               const std::function<void()>& afterEach) {
    for (const auto& step : walk) {
        const int from = run.Pattern();
        run.Press(step.Press == oracle::Step::Forward ? Button::Right : Button::Left);
        Expect(run.Pattern() == step.Pattern, "the model is on " + std::to_string(run.Pattern()) +
                                                  ", the walk on " + std::to_string(step.Pattern));
        if (step.Pattern == from) {
            continue; // the press after it shows whether the program swallowed it too
        }
        (void)run.ExpectPattern(bound);
        if (afterEach) {
            afterEach();
        }
    }
}

void WalkUp(Run& run, std::chrono::milliseconds bound, const std::function<void()>& afterEach) {
    WalkAlong(run, oracle::UpFrom(run.Pattern()), bound, afterEach);
}

int ExpectFirstFrame(Run& run, const xharness::Image& before) {
    int reads = 0;
    std::string last = "no screen read";
    const bool filled = xharness::WaitUntil(
        [&] {
            run.ExpectRunning("its start");
            const auto image = run.Drive().Screen();
            ++reads;
            const oracle::ExpectedScreen blue(0, image.Width(), image.Height(),
                                              CodingOf(image.Format));
            // A screen from before of another size (a turned one too) has nothing to show at
            // the same place.
            const auto sameSize =
                before.Width() == image.Width() && before.Height() == image.Height();
            const auto progress =
                blue.ProgressFrom(image.Width(), image.Height(), image.Pixels,
                                  sameSize ? std::span<const std::uint32_t>(before.Pixels)
                                           : std::span<const std::uint32_t>());
            if (progress.Stray) {
                throw CheckFailure("read " + std::to_string(reads) +
                                   " before pattern 0 filled the screen: " + *progress.Stray);
            }
            const long long old = progress.FromBefore;
            last = std::to_string(old) + " pixels still show the screen from before";
            return old == 0;
        },
        StateBound, std::chrono::milliseconds(0));
    Expect(filled,
           "pattern 0 never filled the screen in " + std::to_string(reads) + " reads: " + last);
    return reads;
}

namespace {

void ExpectFirstFrame(Backend& backend) {
    // Has to be read before the Run below starts the program, or its own pixels would pass as the
    // screen from before.
    const auto before = backend.EmptyScreen();
    Run run(backend);
    (void)ExpectFirstFrame(run, before);
}

// Up through every screen, past the end, down through every screen, past the start: each
// screen exact, and a clamped press seen by the press after it.
void Walk(Backend& backend) {
    Run run(backend);
    run.AwaitStart();
    WalkAlong(run, oracle::ThereAndBack(2 * oracle::LastPattern + 3, oracle::Turn::PastTheEnd));
}

// Each double click moves two; the single press after it starts a fresh click and must not
// pair with the last one.
void DoubleClicks(Backend& backend) {
    Run run(backend);
    run.AwaitStart();
    // Right comes first because a left double click at pattern 0 would be clamped. The patterns go
    // 0, 2, 3, 2, then 4, 5, 4, then 2, 3, 2, clear of the start after the first double click.
    for (const auto button : {Button::Right, Button::Right, Button::Left}) {
        const int from = run.Pattern();
        run.DoubleClick(button);
        Expect(run.Pattern() == from + (button == Button::Right ? 2 : -2), "model");
        (void)run.ExpectPattern();
        run.Press(Button::Right);
        (void)run.ExpectPattern();
        run.Press(Button::Left);
        (void)run.ExpectPattern();
    }
}

// Each idle button pressed twice changes nothing: the left and right presses after it reach
// the program in order, so a wrong step shows as a wrong screen after them. A button the
// back-end cannot press is named in the result.
std::vector<std::string> IdleButtonsChangeNothing(Backend& backend) {
    Run run(backend);
    run.AwaitStart();
    run.StepTo(5);
    std::vector<std::string> notPressed;
    for (const auto button : IdleButtons()) {
        try {
            run.Press(button);
            run.Press(button);
        } catch (const NotChecked& why) {
            notPressed.push_back(std::string(NameOf(button)) + ": " + why.what());
            continue;
        }
        run.Press(Button::Left);
        (void)run.ExpectPattern();
        run.Press(Button::Right);
        Expect(run.Pattern() == 5, "model");
        (void)run.ExpectPattern();
    }
    // Not one pressed: nothing was shown, so nothing passed.
    if (notPressed.size() == IdleButtons().size()) {
        throw NotChecked(notPressed.front());
    }
    return notPressed;
}

void TabLeavesItOpen(Backend& backend, bool hold) {
    Run run(backend);
    run.AwaitStart();
    run.StepTo(1);
    run.Drive().Tap({"Tab"});
    if (hold) {
        // Past every window system's repeat delay, so that repeats arrive.
        run.Drive().Hold("Tab", std::chrono::milliseconds(1200));
    }
    // Presses reach it after the keys, in order: once the right press shows, Tab is past.
    run.Press(Button::Right);
    (void)run.ExpectPattern();
    // A passing check waits out the whole bound, since an end caused by Tab may come late.
    Expect(!run.Drive().WaitForEnd(StaysOpenBound).has_value(),
           "it ended after Tab; standard error: " + run.Drive().StandardError());
    // Shows that it still answers input, not merely that its process exists.
    run.Press(Button::Right);
    (void)run.ExpectPattern();
}

void KeyCloses(Backend& backend, const ClosingKey& key) {
    Run run(backend);
    run.AwaitStart();
    // The driver gets the whole chord, even where its first key already closes the program.
    run.Drive().Tap(key.Chord);
    run.ExpectEnd(0, key.Name);
}

void MinimizeRestore(Backend& backend) {
    Run run(backend);
    run.AwaitStart();
    run.StepTo(5);
    run.Drive().Minimize();
    // Asked before Restore, so that an end caused by minimizing is reported as that.
    run.ExpectRunning("minimize");
    run.Drive().Restore();
    (void)run.ExpectPattern();
    run.Press(Button::Right);
    (void)run.ExpectPattern();
}

void EndsWithZero(Backend& backend, const std::function<void(Driver&)>& act,
                  const std::string& what) {
    Run run(backend);
    run.AwaitStart();
    act(run.Drive());
    run.ExpectEnd(0, what);
}

// The throwing build steps on a right press and then throws; dismissed, its box leaves the
// program where it was, and presses step again. (What a press does while the box is up each
// platform's own box checks show, where they can aim it beside the box.)
void ErrorBox(Backend& backend) {
    Run run(backend, Program::Throwing);
    run.AwaitStart();
    // The model steps to 1 with this press, so the screen is expected to show 1 once the box is
    // gone, although the handler threw.
    run.Press(Button::Right);
    run.Drive().AwaitErrorBox();
    run.Drive().DismissErrorBox();
    run.ExpectRunning("the box was dismissed");
    (void)run.ExpectPattern();
    // The box may have held the keyboard focus; this waits until input reaches the program again
    // before the next press, which leads back to 0.
    run.Drive().AwaitReady();
    run.Press(Button::Left);
    (void)run.ExpectPattern();
    run.Drive().Tap({"Escape"});
    run.ExpectEnd(0, "Esc after the box");
}

} // namespace

// Esc has to stay first, as KeyRuns::First runs the first entry alone. The list is built once, so
// the reference stays valid.
const std::vector<ClosingKey>& ClosingKeys() {
    static const std::vector<ClosingKey> keys = {
        {"Esc", {"Escape"}},
        {"Shift", {"Shift_L"}},
        {"Ctrl", {"Control_L"}},
        {"Alt", {"Alt_L"}},
        {"Shift+Tab", {"Shift_L", "Tab"}},
        {"Ctrl+Tab", {"Control_L", "Tab"}},
        {"Enter", {"Return"}},
        {"Right arrow", {"Right"}},
        {"F1", {"F1"}},
        {"F10", {"F10"}},
        {"letter q", {"q"}},
    };
    return keys;
}

void AddFirstFrameCheck(CheckTable& table, Backend& backend) {
    table.Run("first frame: only pattern 0 or the screen from before",
              [&] { ExpectFirstFrame(backend); });
}

void AddWalkCheck(CheckTable& table, Backend& backend) {
    table.Run("all fifteen screens exact up and down, clamped at both ends",
              [&] { Walk(backend); });
}

void AddButtonChecks(CheckTable& table, Backend& backend) {
    RunWith(table, backend, Act::DoubleClick, "a double click counts twice either way",
            [&] { DoubleClicks(backend); });
    std::vector<std::string> notPressed;
    // Run calls the check before it returns, so notPressed is filled when the loop below reads it.
    // If the check throws, the assignment never happens and no "idle button" rows follow.
    table.Run("middle, side, extra and the wheel change nothing",
              [&] { notPressed = IdleButtonsChangeNothing(backend); });
    for (const auto& why : notPressed) {
        table.NotChecked("idle button", why);
    }
}

void AddTabCheck(CheckTable& table, Backend& backend) {
    // Unlike the acts behind RunWith, a missing hold drops only half the check: the tap still
    // runs, under a name that claims no more, and the hold gets its own row.
    const std::string why = backend.CannotDo(Act::HeldKey);
    table.Run(why.empty() ? "a plain Tab tapped and held leaves it open"
                          : "a plain Tab tapped leaves it open",
              [&] { TabLeavesItOpen(backend, why.empty()); });
    if (!why.empty()) {
        table.NotChecked("a plain Tab held", why);
    }
}

void AddClosingKeyChecks(CheckTable& table, Backend& backend, KeyRuns runs) {
    for (const auto& key : ClosingKeys()) {
        table.Run(key.Name + " closes it with status 0", [&] { KeyCloses(backend, key); });
        if (runs == KeyRuns::First) {
            break;
        }
    }
}

void AddWindowManagerChecks(CheckTable& table, Backend& backend) {
    RunWith(table, backend, Act::Minimize, "minimize and restore keep the pattern",
            [&] { MinimizeRestore(backend); });
    RunWith(table, backend, Act::WindowManagerClose,
            "the window manager's close ends it with status 0", [&] {
                EndsWithZero(
                    backend, [](Driver& drive) { drive.CloseFromWindowManager(); },
                    "the window manager's close");
            });
}

void AddEndOfSessionCheck(CheckTable& table, Backend& backend) {
    RunWith(table, backend, Act::EndSession, "the end of the session ends it with status 0", [&] {
        EndsWithZero(
            backend, [](Driver& drive) { drive.EndSession(); }, "the end of the session");
    });
}

void AddErrorBoxCheck(CheckTable& table, Backend& backend) {
    RunWith(table, backend, Act::ErrorBox,
            "a throwing handler's box, dismissed, leaves it on its pattern",
            [&] { ErrorBox(backend); });
}

// The end of the session stays last, since it may take away what the other checks run in.
void AddCommonChecks(CheckTable& table, Backend& backend, KeyRuns keys) {
    AddFirstFrameCheck(table, backend);
    AddWalkCheck(table, backend);
    AddButtonChecks(table, backend);
    AddTabCheck(table, backend);
    AddClosingKeyChecks(table, backend, keys);
    AddWindowManagerChecks(table, backend);
    AddErrorBoxCheck(table, backend);
    AddEndOfSessionCheck(table, backend);
}

} // namespace kit
