#include "Checks.h"
#include "kit/Run.h"
#include "oracle/Patterns.h"
#include "xharness/Wait.h"

namespace wine {

namespace {

// The throwing build steps on a right press and then throws "boom": one box, captioned with
// the title, the message with its full stop (the driver waits for just that box); the
// window behind takes no press while it is up; OK dismisses it and the loop goes on on the
// same screen.
void BoxAndLoopGoesOn(WineBackend& backend, xharness::Desktop& desktop) {
    auto started = backend.StartWine(kit::Program::Throwing);
    auto& program = *started;
    kit::Run run(std::move(started));
    run.AwaitStart();
    run.Press(kit::Button::Right);
    program.AwaitErrorBox();
    const auto& monitor = program.Monitor();
    const xharness::Rectangle corner{monitor.X + 2, monitor.Y + 2, 1, 1};
    const auto red = desktop.X().Format().FromRgb(oracle::Background(1));
    kit::Expect(xharness::WaitUntil([&] { return desktop.X().GetImage(corner).Pixels[0] == red; },
                                    kit::StateBound),
                "screen 1 is not shown behind the box");
    // A right press on the window behind the box: taken, it would step to 2 and throw again.
    desktop.Pointer().MovePointer(corner.X, corner.Y);
    desktop.Pointer().Click(3);
    desktop.SyncWindowManager();
    program.DismissErrorBox();
    run.ExpectRunning("OK");
    (void)run.ExpectPattern();
    // Had the press behind the box been taken this would show 1, not 0.
    run.Press(kit::Button::Left);
    (void)run.ExpectPattern();
    program.Tap({"Escape"});
    run.ExpectEnd(0, "Esc");
}

} // namespace

void AddErrorBoxChecks(kit::CheckTable& table, WineBackend& backend, xharness::Desktop& desktop) {
    table.Run("a throwing handler shows one box, the window waits, OK goes on",
              [&] { BoxAndLoopGoesOn(backend, desktop); });
}

} // namespace wine
