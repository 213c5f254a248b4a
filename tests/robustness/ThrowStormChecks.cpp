/*
 * Drives one program through a long run of throwing presses and then examines what that left
 * behind: its standard error, its memory and its ability to answer. The checks share the desktop,
 * the program and the warm memory figure, so their order matters. The first produces the state the
 * next two measure, and the last ends the program.
 */
#include "Desktops.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "ResidentMemory.h"
#include "RobustnessChecks.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <algorithm>
#include <iostream>

namespace robustness {

namespace {

constexpr int Throws = 1000;
// Caches (fonts, the box's module) fill during the first boxes; growth is measured after.
constexpr int WarmUp = 100;
// A leak of even 20 bytes a box would pass this bound over 900 boxes; one of a box's own
// size (its surface and layout, tens of KiB) would not.
constexpr long FlatKiB = 2048;

// Counts the top-level windows that name the owner as their single WM_TRANSIENT_FOR entry and are
// viewable, so a box that exists but is unmapped does not count.
int ViewableBoxesOf(xharness::Connection& x, xcb_window_t owner) {
    const auto clients = xharness::TopLevelClients(x);
    return static_cast<int>(std::count_if(clients.begin(), clients.end(), [&](xcb_window_t w) {
        const auto transient = x.GetProperty(w, "WM_TRANSIENT_FOR");
        return transient && transient->Words().size() == 1 && transient->Words().front() == owner &&
               x.IsViewable(w);
    }));
}

// One right press that throws, its box, and Enter on it.
void ThrowOnce(xharness::Desktop& desktop, e2e::ProgramUnderTest& run, int i) {
    auto& x = desktop.X();
    run.Click(3);
    kit::Expect(e2e::WaitForTransient(x, run.Window(), kit::StateBound).has_value(),
                "throw " + std::to_string(i) + ": no error box");
    // The wait above is content with one box, so a second one opened by the same throw shows only
    // in this count.
    const int boxes = ViewableBoxesOf(x, run.Window());
    kit::Expect(boxes == 1,
                "throw " + std::to_string(i) + ": " + std::to_string(boxes) + " boxes up at once");
    desktop.Keyboard().Tap(XK_Return);
    // Returning before the box is gone would let the next press meet the old box, and the next
    // wait could take that box for a new one.
    kit::Expect(
        xharness::WaitUntil([&] { return e2e::NoTransientLeft(x, run.Window()); }, kit::StateBound),
        "throw " + std::to_string(i) + ": the box is still up " +
            std::to_string(kit::StateBound.count() / 1000) + " s after Enter");
}

} // namespace

void AddThrowStormChecks(kit::CheckTable& table, const Context& context) {
    // No window manager: nothing but the program between the presses and the boxes.
    xharness::Desktop desktop(Xvfb(640, 480, false));
    e2e::ProgramUnderTest run(desktop, context.ThrowingProgram);
    // Stays -1 if the first check fails before throw 100; the memory check then fails on that
    // instead of comparing with a false start.
    long warm = -1;
    table.Run("1,000 throws in a row: one box each, each dismissed by Enter", [&] {
        for (int i = 1; i <= Throws; ++i) {
            ThrowOnce(desktop, run, i);
            if (i == WarmUp) {
                warm = ResidentKiB(run.Process().Pid());
            }
        }
    });
    // The whole text is compared, so a missing, doubled or foreign line fails, even when the count
    // of lines is right.
    table.Run("every throw reported once on standard error (same run)", [&] {
        const std::string error = run.Process().StandardError();
        std::string expected;
        for (int i = 0; i < Throws; ++i) {
            expected += "Veskora: boom.\n";
        }
        kit::Expect(error == expected,
                    "standard error has " +
                        std::to_string(std::count(error.begin(), error.end(), '\n')) +
                        " lines, not " + std::to_string(Throws) + " of \"Veskora: boom.\"");
    });
    table.Run("memory flat from throw 100 to throw 1,000 (same run)", [&] {
        const long now = ResidentKiB(run.Process().Pid());
        std::cout << "    figure: resident " << warm << " KiB after " << WarmUp << " throws, "
                  << now << " KiB after " << Throws << "\n";
        kit::Expect(warm > 0 && now > 0, "no VmRSS for the program");
        // From throw 100 to throw 1,000 there are 900 boxes, so 2,048 KiB allows about 2.3 KiB of
        // growth for each.
        kit::Expect(!context.MemoryFlatChecked || now - warm < FlatKiB,
                    "grew by " + std::to_string(now - warm) + " KiB");
    });
    table.Run("the loop still answers: a left press steps, a key closes with 0 (same run)", [&] {
        run.Click(1);
        // The probe is one pixel a sixteenth of the way in from the top left: on a 640 by 480
        // monitor at the origin, pixel (40, 30).
        const auto& monitor = run.Monitor();
        const xharness::Rectangle probe{monitor.X + monitor.Width / 16,
                                        monitor.Y + monitor.Height / 16, 1, 1};
        // The wanted colour is turned into the display's own pixel format first, so that raw
        // pixels can be compared.
        const auto want = desktop.X().Format().FromRgb(
            oracle::PatternRgb.at(static_cast<std::size_t>(run.Pattern())));
        kit::Expect(
            xharness::WaitUntil([&] { return desktop.X().GetImage(probe).Pixels.front() == want; },
                                kit::StateBound),
            "pattern " + std::to_string(run.Pattern()) +
                " not shown after the press; the probe shows " +
                desktop.X().Format().Describe(desktop.X().GetImage(probe).Pixels.front()));
        desktop.Keyboard().Tap(XK_Escape);
        run.ExpectCleanExit();
    });
}

} // namespace robustness
