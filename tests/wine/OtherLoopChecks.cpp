/*
 * Checks that screen 13 is still painted exactly while another program's menu lies open over it.
 * One check steps the program to screen 13, runs the menu probe to get the menu's rectangle, then
 * compares the monitor with the expected picture until it matches or the bound passes. The menu's
 * pixels are overwritten with expected ones before each comparison, so only what lies beside it
 * can fail. Two Escapes follow, the first for the menu and the second for the program.
 */
#include "Checks.h"
#include "kit/Run.h"
#include "oracle/ExpectedScreen.h"
#include "xharness/Wait.h"

#include <optional>
#include <sstream>
#include <string>

namespace wine {

namespace {

// In screen coordinates, with Right and Bottom exclusive: Left 100 and Right 300 mask columns 100
// to 299.
struct MenuArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

MenuArea OpenMenuAndRepaint(const WineBackend& backend) {
    std::string output;
    const auto status =
        backend.Windows().Run(backend.Under().MenuProbe, {}, kit::ExitBound, &output);
    kit::Expect(status.IsSuccess(),
                "the menu probe ended with " + status.Describe() + ": " + output);
    // Run puts standard output before standard error, so the four numbers must come first;
    // whatever follows them is ignored.
    std::istringstream fields(output);
    MenuArea menu;
    fields >> menu.Left >> menu.Top >> menu.Right >> menu.Bottom;
    kit::Expect(!fields.fail(), "the menu probe said: " + output);
    return menu;
}

// Where the monitor differs from the pattern's picture, the menu's own pixels aside.
std::optional<std::string> MismatchBesideMenu(xharness::Desktop& desktop,
                                              const xharness::Rectangle& monitor, int pattern,
                                              const MenuArea& menu) {
    xharness::Image image = desktop.X().GetImage(monitor);
    const oracle::ExpectedScreen expected(pattern, image.Width(), image.Height(),
                                          kit::CodingOf(image.Format));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int screenX = monitor.X + x;
            const int screenY = monitor.Y + y;
            if (screenX >= menu.Left && screenX < menu.Right && screenY >= menu.Top &&
                screenY < menu.Bottom) {
                // Rows lie end to end: at width 800, x 5 and y 2 is pixel 1605.
                image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) +
                             static_cast<std::size_t>(x)] = expected.At(x, y);
            }
        }
    }
    return kit::Mismatch(expected, image);
}

// The task-bar entry's menu runs a loop of its own; Windows repaints the window under it
// through that loop, and screen 13 keeps its grid there.
void RepaintUnderTheMenu(WineBackend& backend, xharness::Desktop& desktop) {
    auto started = backend.StartWine(kit::Program::Veskora);
    // Taken before the move below, which leaves started empty; usable only while the driver lives.
    auto& program = *started;
    kit::Run run(std::move(started));
    run.AwaitStart();
    run.StepTo(13);
    const MenuArea menu = OpenMenuAndRepaint(backend);
    // Overwritten by each attempt, so a failure reports the last mismatch.
    std::optional<std::string> wrong;
    const bool exact = xharness::WaitUntil(
        [&] {
            wrong = MismatchBesideMenu(desktop, program.Monitor(), 13, menu);
            return !wrong;
        },
        kit::StateBound);
    kit::Expect(exact, "repainted under the open menu, screen 13 is not exact beside it: " +
                           wrong.value_or(""));
    program.Tap({"Escape"}); // the menu's: it closes
    run.ExpectRunning("Escape in the menu");
    (void)run.ExpectPattern();
    program.Tap({"Escape"});
    run.ExpectEnd(0, "Esc");
}

} // namespace

void AddOtherLoopPaintCheck(kit::CheckTable& table, WineBackend& backend,
                            xharness::Desktop& desktop) {
    table.Run("screen 13 repainted while the entry's menu is open: its grid whole beside the menu",
              [&] { RepaintUnderTheMenu(backend, desktop); });
}

} // namespace wine
