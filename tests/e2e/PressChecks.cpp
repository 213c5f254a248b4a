#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"
#include "xharness/DamageWatch.h"
#include "xharness/Wait.h"

#include <array>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

namespace {

// Long enough for a program that answers in milliseconds to have drawn, were it to draw.
constexpr auto Quiet = std::chrono::milliseconds(300);

void StepTo(ProgramUnderTest& run, int pattern) {
    run.Window();
    while (run.Pattern() != pattern) {
        run.Click(run.Pattern() < pattern ? 3 : 1);
    }
    run.ExpectPattern();
}

// The press must leave the screen as it was and draw nothing at all into the window; a
// stepping press afterwards must be seen by the same watch, so that silence means something.
void ExpectNoRepaint(ProgramUnderTest& run, xharness::DamageWatch& damage, int xButton,
                     int controlButton) {
    damage.Reset();
    run.Click(xButton);
    const auto drawn = damage.Collect(Quiet);
    kit::Expect(drawn.empty(), std::to_string(drawn.size()) + " areas repainted, first " +
                                   (drawn.empty() ? std::string() : drawn.front().Describe()));
    run.ExpectPattern();
    run.Click(controlButton);
    run.ExpectPattern();
    kit::Expect(!damage.Collect(std::chrono::milliseconds(0)).empty(),
                "the stepping press after it was not seen as a repaint either");
}

struct ButtonCase {
    int XButton;
    const char* Name;
};

constexpr std::array<ButtonCase, 7> IdleButtons = {{{2, "middle button"},
                                                    {4, "wheel up (4)"},
                                                    {5, "wheel down (5)"},
                                                    {6, "wheel left (6)"},
                                                    {7, "wheel right (7)"},
                                                    {8, "side button back (8)"},
                                                    {9, "side button forward (9)"}}};

// Up into the top clamp, then back down and up in small steps: fifty presses in all.
std::vector<int> BurstOfFifty() {
    std::vector<int> presses(18, 3);
    for (int i = 0; i < 10; ++i) {
        presses.insert(presses.end(), {1, 1, 3});
    }
    presses.insert(presses.end(), {1, 1});
    return presses;
}

// The program stopped (SIGSTOP) until the object goes: input made meanwhile waits for it, all
// of it there at once when it runs again, as on a machine too busy to run it between presses.
class Stopped {
  public:
    explicit Stopped(xharness::Process& process) : process_(process) {
        process_.Signal(SIGSTOP);
        kit::Expect(xharness::WaitUntil([&] { return State() == 'T'; }, kit::StateBound),
                    "it never stopped; its state is " + std::string(1, State()));
    }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;
    ~Stopped() { process_.Signal(SIGCONT); }

  private:
    // The state letter of /proc/PID/stat, after the name in parentheses.
    [[nodiscard]] char State() const {
        std::ifstream stat("/proc/" + std::to_string(process_.Pid()) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto end = line.rfind(") ");
        return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
    }

    xharness::Process& process_;
};

// Every press counts, also those that reach a program that is not running: double clicks,
// single presses and idle ones (the middle button, the wheel) made while it is stopped, then
// one more once it runs.
void PressesWhileStopped(ProgramUnderTest& run) {
    run.ExpectPattern();
    run.ReadyForInput();
    {
        const Stopped stopped(run.Process());
        run.Kit().DoubleClick(kit::Button::Right);
        for (const int xButton : {4, 5, 6, 7, 3, 2, 1}) {
            run.Click(xButton);
        }
        run.Kit().DoubleClick(kit::Button::Right);
    }
    run.ExpectPattern();
    run.Click(1);
    run.ExpectPattern();
}

} // namespace

void AddPressChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                    const SuiteContext& context) {
    // Each in a run of its own, so that one press that steps by mistake spoils no other row.
    const auto noRepaint = [&](const std::string& name, int from, int xButton, int control) {
        table.Run(name + " changes and repaints nothing", [&] {
            ProgramUnderTest run(desktop, context.Program);
            StepTo(run, from);
            xharness::DamageWatch damage(desktop.X(), run.Window());
            ExpectNoRepaint(run, damage, xButton, control);
        });
    };
    noRepaint("right on 14", oracle::LastPattern, 3, 1);
    noRepaint("left on 0", 0, 1, 3);
    for (const auto& button : IdleButtons) {
        noRepaint(button.Name, 5, button.XButton, 3);
    }
    table.Run("presses made while it is stopped all count once it runs", [&] {
        ProgramUnderTest run(desktop, context.Program);
        PressesWhileStopped(run);
    });
    {
        ProgramUnderTest run(desktop, context.Program);
        const auto presses = BurstOfFifty();
        int model = 0;
        for (const int button : presses) {
            model = oracle::Stepped(model, kit::StepOf(ButtonOfX(button)));
        }
        table.Run("burst of 50 presses ends on pattern " + std::to_string(model), [&] {
            StepTo(run, 0);
            for (const int button : presses) {
                run.Click(button);
            }
            run.ExpectPattern();
        });
    }
}

} // namespace e2e
