/*
 * Checks a start in the minimized state, end to end. It waits until the window manager holds the
 * program's client iconic, samples the middle of the monitor to see that screen 0 is not showing,
 * then restores the window and carries on with an ordinary run up to Escape.
 */
#include "Checks.h"
#include "kit/Run.h"
#include "oracle/Patterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/Wait.h"

namespace wine {

namespace {

constexpr std::uint32_t IconicState = 3;

// Started from a shortcut set to run minimized: screen 0 does not show until it is
// restored, and then it covers the monitor.
void StartedMinimized(WineBackend& backend) {
    auto driver = backend.StartMinimized();
    // The reference outlives the move below, because moving the unique_ptr hands over ownership
    // without relocating the driver; Restore and Desktop are still called through it.
    auto& program = *driver;
    kit::Run run(std::move(driver));
    auto& x = program.Desktop().X();
    const auto& monitor = program.Monitor();
    const auto blue = x.Format().FromRgb(oracle::Background(0));
    const xharness::Rectangle centre{monitor.X + monitor.Width / 2, monitor.Y + monitor.Height / 2,
                                     1, 1};
    const bool iconic = xharness::WaitUntil(
        [&] {
            for (const auto client : xharness::ClientsOfClass(x, program.Instance())) {
                const auto state = x.GetProperty(client, "WM_STATE");
                if (state && !state->Words().empty() && state->Words()[0] == IconicState) {
                    return true;
                }
            }
            return false;
        },
        kit::StateBound);
    kit::Expect(iconic,
                "no window of class " + program.Instance() + " iconified by the window manager");
    // Read only after the iconic state is confirmed, as a sample taken earlier could pass merely
    // because no window had come up yet.
    kit::Expect(x.GetImage(centre).Pixels[0] != blue, "screen 0 shows while minimized");
    program.Restore();
    (void)run.ExpectPattern();
    run.Press(kit::Button::Right);
    (void)run.ExpectPattern();
    program.Tap({"Escape"});
    run.ExpectEnd(0, "Esc");
}

} // namespace

void AddStartedMinimizedCheck(kit::CheckTable& table, WineBackend& backend) {
    table.Run("started minimized, restored, covers the monitor with screen 0",
              [&] { StartedMinimized(backend); });
}

} // namespace wine
