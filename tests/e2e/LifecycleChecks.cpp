#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <array>
#include <csignal>
#include <utility>

namespace e2e {

namespace {

// The ways a terminal asks a program to end (the session's SIGTERM is a common check).
constexpr std::array<std::pair<int, const char*>, 2> Signals = {
    {{SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}}};

} // namespace

void AddLifecycleChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                        const SuiteContext& context) {
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : Signals) {
        const int signal = entry.first;
        table.Run(std::string(entry.second) + " ends it with status 0", [&] {
            ProgramUnderTest run(desktop, context.Program);
            run.ExpectPattern();
            run.Process().Signal(signal);
            run.ExpectCleanExit();
        });
    }
}

} // namespace e2e
