#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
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

// The press must leave the screen as it was and draw nothing at all into the window; a
// stepping press afterwards must be seen by the same watch, so that silence means something.
void ExpectNoRepaint(ProgramUnderTest& run, xharness::DamageWatch& damage, kit::Button button,
                     kit::Button control) {
    damage.Reset();
    run.Kit().Press(button);
    const auto drawn = damage.Collect(Quiet);
    kit::Expect(drawn.empty(), std::to_string(drawn.size()) + " areas repainted, first " +
                                   (drawn.empty() ? std::string() : drawn.front().Describe()));
    run.ExpectPattern();
    run.Kit().Press(control);
    run.ExpectPattern();
    kit::Expect(!damage.Collect(std::chrono::milliseconds(0)).empty(),
                "the stepping press after it was not seen as a repaint either");
}

// Up into the top clamp, then back down and up in small steps: fifty presses in all.
std::vector<kit::Button> BurstOfFifty() {
    constexpr auto Right = kit::Button::Right;
    constexpr auto Left = kit::Button::Left;
    std::vector<kit::Button> presses(18, Right);
    for (int i = 0; i < 10; ++i) {
        presses.insert(presses.end(), {Left, Left, Right});
    }
    presses.insert(presses.end(), {Left, Left});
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
    const auto noRepaint = [&](const std::string& name, int from, kit::Button button,
                               kit::Button control) {
        table.Run(name + " changes and repaints nothing", [&] {
            ProgramUnderTest run(desktop, context.Program);
            run.Window();
            run.Kit().StepTo(from);
            xharness::DamageWatch damage(desktop.X(), run.Window());
            ExpectNoRepaint(run, damage, button, control);
        });
    };
    noRepaint("right on " + std::to_string(oracle::LastPattern), oracle::LastPattern,
              kit::Button::Right, kit::Button::Left);
    noRepaint("left on 0", 0, kit::Button::Left, kit::Button::Right);
    for (const auto button : kit::IdleButtons()) {
        noRepaint(std::string(kit::NameOf(button)) + " (X button " +
                      std::to_string(XButtonOf(button)) + ")",
                  5, button, kit::Button::Right);
    }
    table.Run("presses made while it is stopped all count once it runs", [&] {
        ProgramUnderTest run(desktop, context.Program);
        PressesWhileStopped(run);
    });
    {
        ProgramUnderTest run(desktop, context.Program);
        const auto presses = BurstOfFifty();
        int model = 0;
        for (const auto button : presses) {
            model = oracle::Stepped(model, kit::StepOf(button));
        }
        table.Run("burst of 50 presses ends on pattern " + std::to_string(model), [&] {
            run.Window();
            run.Kit().StepTo(0);
            for (const auto button : presses) {
                run.Kit().Press(button);
            }
            run.ExpectPattern();
        });
    }
}

} // namespace e2e
