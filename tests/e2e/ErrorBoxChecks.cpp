#include "Checks.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <array>
#include <thread>
#include <utility>

namespace e2e {

namespace {

// The row of pixels just inside the top of the monitor, well clear of a box in the middle.
void ExpectTopRowShows(xharness::Desktop& desktop, const ProgramUnderTest& run, int pattern) {
    const auto& monitor = run.Monitor();
    const xharness::Rectangle row{monitor.X + 1, monitor.Y + 1, monitor.Width - 2, 1};
    const auto want =
        desktop.X().Format().FromRgb(oracle::PatternRgb.at(static_cast<std::size_t>(pattern)));
    for (const auto pixel : desktop.X().GetImage(row).Pixels) {
        kit::Expect(pixel == want, "the window shows " + desktop.X().Format().Describe(pixel) +
                                       " instead of pattern " + std::to_string(pattern));
    }
}

// The key goes to the box once it has the focus; then the box must go, the program stay,
// and a press step the pattern again.
void DismissWith(xharness::Desktop& desktop, ProgramUnderTest& run, xcb_window_t box,
                 std::uint32_t keysym) {
    auto& x = desktop.X();
    kit::Expect(xharness::WaitUntil([&] { return x.InputFocus() == box; }, kit::StateBound),
                "the box never got the keyboard focus; it is on window " +
                    std::to_string(x.InputFocus()));
    desktop.Keyboard().Tap(keysym);
    kit::Expect(
        xharness::WaitUntil([&] { return NoTransientLeft(x, run.Window()); }, kit::StateBound),
        "the box is still up " + std::to_string(kit::StateBound.count() / 1000) +
            " s after the key");
    kit::Expect(run.Process().Running(), "the key closed the program too");
    run.ExpectPattern();
    run.Click(1);
    run.ExpectPattern();
}

// One run: the box appears, blocks presses, and Enter takes it away.
void AddBoxSequence(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context) {
    auto& x = desktop.X();
    ProgramUnderTest run(desktop, context.ThrowingProgram);
    xcb_window_t box = XCB_WINDOW_NONE;
    table.Run("a throwing handler shows a box captioned Veskora, transient for the window", [&] {
        run.Window();
        run.ExpectPattern();
        run.Click(3); // steps to 1, then throws
        const auto found = WaitForTransient(x, run.Window(), kit::StateBound);
        kit::Expect(found.has_value(), "no box transient for the window; standard error: " +
                                           run.Process().StandardError());
        box = *found;
        const auto caption = x.GetProperty(box, "_NET_WM_NAME");
        kit::Expect(caption && caption->Text() == "Veskora",
                    "_NET_WM_NAME of the box is " +
                        (caption ? caption->Text() : std::string("absent")));
        const std::string error = run.Process().StandardError();
        kit::Expect(error == "Veskora: boom.\n", "standard error is \"" + error + "\"");
    });
    table.Run("presses on the window do not step while the box is up (same run)", [&] {
        kit::Expect(box != XCB_WINDOW_NONE, "no box");
        ExpectTopRowShows(desktop, run, 1);
        desktop.Pointer().MovePointer(run.Monitor().X + 4, run.Monitor().Y + 4);
        for (const int button : {3, 1, 1}) {
            desktop.Pointer().Click(button);
            desktop.SyncWindowManager();
        }
        // Nothing to wait for when nothing must happen: long enough for a wrong step to show,
        // and the dismissal after it checks the pattern once more.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.Sync();
        ExpectTopRowShows(desktop, run, 1);
        kit::Expect(x.IsViewable(box), "the box went away");
        kit::Expect(run.Process().Running(), "the program ended");
    });
    table.Run("Enter dismisses the box, then presses step again (same run)", [&] {
        kit::Expect(box != XCB_WINDOW_NONE, "no box");
        DismissWith(desktop, run, box, XK_Return);
    });
}

} // namespace

void AddErrorBoxChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                       const SuiteContext& context) {
    AddBoxSequence(table, desktop, context);
    const std::array<std::pair<std::uint32_t, const char*>, 2> otherKeys = {
        {{XK_Escape, "Esc"}, {XK_space, "Space"}}};
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : otherKeys) {
        const std::uint32_t keysym = entry.first;
        table.Run(std::string(entry.second) + " dismisses the box too", [&] {
            ProgramUnderTest run(desktop, context.ThrowingProgram);
            run.Window();
            run.ExpectPattern();
            run.Click(3);
            const auto box = WaitForTransient(desktop.X(), run.Window(), kit::StateBound);
            kit::Expect(box.has_value(),
                        "no box; standard error: " + run.Process().StandardError());
            DismissWith(desktop, run, *box, keysym);
        });
    }
}

} // namespace e2e
