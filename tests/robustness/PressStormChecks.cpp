#include "Desktops.h"
#include "ProgramUnderTest.h"
#include "ResidentMemory.h"
#include "RobustnessChecks.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"

#include <X11/keysym.h>
#include <iostream>
#include <random>
#include <thread>

namespace robustness {

namespace {

constexpr int Presses = 2000;
constexpr std::uint32_t Seed = 2000;
// A leak of a few bytes a press passes; one of a repaint's worth per press does not.
constexpr long FlatKiB = 1024;

// The next X button: mostly left and right, some middle, wheel and side buttons (which
// step nothing), never a press the clamps would swallow, so that any lost press shows.
int NextButton(std::mt19937& random, int pattern) {
    static constexpr std::array<int, 10> buttons = {1, 1, 1, 3, 3, 3, 2, 4, 5, 8};
    int button = buttons.at(std::uniform_int_distribution<std::size_t>(0, 9)(random));
    if ((button == 1 && pattern == 0) || (button == 3 && pattern == 14)) {
        button = 4 - button;
    }
    return button;
}

} // namespace

void AddPressStormChecks(kit::CheckTable& table, const Context& context) {
    // No window manager: XTest presses reach the program at full speed.
    xharness::Desktop desktop(Xvfb(1024, 768, false));
    e2e::ProgramUnderTest run(desktop, context.Program);
    long before = -1;
    table.Run("walk to the grid screens and back first", [&] {
        run.Window();
        run.Kit().StepTo(oracle::LastPattern);
        run.Kit().StepTo(oracle::LastPattern / 2);
        before = ResidentKiB(run.Process().Pid());
    });
    table.Run("2,000 presses at full speed end on the model's pattern (same run)", [&] {
        std::mt19937 random(Seed); // NOLINT(cert-msc51-cpp): the same presses on every run
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Presses; ++i) {
            run.Click(NextButton(random, run.Pattern()));
        }
        const auto sent = std::chrono::steady_clock::now();
        run.ExpectPattern();
        const auto shown = std::chrono::steady_clock::now();
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        // A pattern passed on the way could match the model by chance: it must also stay
        // while nothing is left to come. On a loaded machine the program may still be working
        // through the presses then, so a change is waited out until the bound.
        const auto deadline = shown + kit::StateBound;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            try {
                run.ExpectPattern(std::chrono::milliseconds(0));
                break;
            } catch (const kit::CheckFailure&) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    throw;
                }
                run.ExpectPattern();
            }
        }
        std::cout << "    figure: " << Presses << " presses sent in "
                  << duration_cast<milliseconds>(sent - start).count() << " ms, pattern "
                  << run.Pattern() << " shown "
                  << duration_cast<milliseconds>(shown - start).count() << " ms after the first\n";
    });
    table.Run("memory flat over the 2,000 presses (same run)", [&] {
        const long after = ResidentKiB(run.Process().Pid());
        std::cout << "    figure: resident " << before << " KiB before, " << after
                  << " KiB after\n";
        kit::Expect(before > 0 && after > 0, "no VmRSS for the program");
        kit::Expect(!context.MemoryFlatChecked || after - before < FlatKiB,
                    "grew by " + std::to_string(after - before) + " KiB");
    });
    table.Run("a key still closes it with status 0 (same run)", [&] {
        desktop.Keyboard().Tap(XK_Escape);
        run.ExpectCleanExit();
    });
}

} // namespace robustness
