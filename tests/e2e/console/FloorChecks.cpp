#include "ConsoleChecks.h"
#include "GuestProgram.h"

namespace console_e2e {

void AddFloorChecks(kit::CheckTable& table, ConsoleBackend& backend,
                    const ConsoleContext& context) {
    // The floor's two colours are patterns 0 and 1: blue, and red after a right press.
    GuestProgram run(backend, context.Floor, "root");
    table.Run("floor: first frame blue, a press shows red, the next blue", [&] {
        run.ExpectFirstFrame();
        run.Press(kit::Button::Right);
        run.ExpectPattern();
        run.Press(kit::Button::Left);
        run.ExpectPattern();
    });
    table.Run("floor: SIGTERM ends it with 0 and the console comes back (same run)", [&] {
        run.Drive().Signal("TERM");
        (void)run.ExpectExit(0, "SIGTERM");
        run.ExpectConsoleBack();
    });
}

} // namespace console_e2e
