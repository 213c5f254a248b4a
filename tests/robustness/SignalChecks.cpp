#include "Desktops.h"
#include "ErrorBox.h"
#include "ProgramUnderTest.h"
#include "RobustnessChecks.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"

#include <array>
#include <csignal>
#include <utility>

namespace robustness {

namespace {

constexpr std::array<std::pair<int, const char*>, 3> Signals = {
    {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}}};

} // namespace

// With the program merely running these are checked by the end-to-end lifecycle checks.
void AddSignalWithBoxChecks(kit::CheckTable& table, const Context& context) {
    xharness::Desktop desktop(Xvfb(800, 600, true));
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : Signals) {
        const int signal = entry.first;
        table.Run(std::string(entry.second) + " with the error box up: status 0", [&] {
            e2e::ProgramUnderTest run(desktop, context.ThrowingProgram);
            run.Click(3);
            kit::Expect(
                e2e::WaitForTransient(desktop.X(), run.Window(), kit::StateBound).has_value(),
                "no error box; standard error: " + run.Process().StandardError());
            run.Process().Signal(signal);
            run.ExpectCleanExit();
        });
    }
}

} // namespace robustness
