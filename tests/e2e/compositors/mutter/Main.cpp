#include "MutterBackend.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"

#include <string>

namespace {

// What only the protocol log shows: Tab reaches it and leaves it open (it is still there to be
// given the Shift after it, which closes it), and over a whole run every frame is the size its
// configure asked for.
void AddProtocolCheck(kit::CheckTable& table, mutter_e2e::MutterBackend& mutter,
                      const mutter_e2e::Monitor& monitor) {
    table.Run("Tab leaves it open; every frame of the run the size its configure asked", [&] {
        auto started = mutter.StartMutter();
        const auto& driver = *started;
        kit::Run run(std::move(started));
        run.AwaitStart();
        run.Drive().Tap({"Shift_L"});
        run.ExpectEnd(0, "Shift");
        kit::Expect(driver.PressesSeen("Shift_L") == 1,
                    "after Tab it was given " + std::to_string(driver.PressesSeen("Shift_L")) +
                        " Shift presses, not one");
        std::string failure;
        const auto verdict = monitor.Verdict(driver.ProtocolLog(), failure);
        kit::Expect(verdict.has_value(), "over the whole run: " + failure);
    });
}

} // namespace

// Runs as the compositor's user, inside the mutter that run-on-mutter.sh started.
int main(int argc, char** argv) {
    std::string program;
    mutter_e2e::Monitor monitor;
    kit::SuiteRunner runner;
    runner.Name = "veskora_mutter_e2e";
    runner.Suites = {{"all", [&](kit::CheckTable& table) {
                          mutter_e2e::MutterBackend mutter(program, monitor);
                          AddProtocolCheck(table, mutter, monitor);
                          kit::AddCommonChecks(table, mutter);
                      }}};
    runner.Options = {
        {"--program", {[&](const std::string& v) { program = v; }, true, "PATH"}},
        {"--width", {[&](const std::string& v) { monitor.Width = std::stoi(v); }, true, "PIXELS"}},
        {"--height",
         {[&](const std::string& v) { monitor.Height = std::stoi(v); }, true, "PIXELS"}},
        {"--protocol-check", {[&](const std::string& v) { monitor.Script = v; }, true, "AWK-FILE"}},
    };
    return runner.Main(argc, argv);
}
