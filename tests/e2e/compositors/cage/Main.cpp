#include "CageBackend.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"

#include <string>

namespace {

// What only the protocol log shows: configured to the output and answered with a frame of its
// size over a whole run, SIGTERM ending it with 0, and nothing on standard error beside the
// log's own lines.
void AddProtocolCheck(kit::CheckTable& table, cage_e2e::CageBackend& cage) {
    table.Run("every frame the size its configure asked; nothing else on standard error", [&] {
        auto started = cage.StartCage();
        const auto& driver = *started;
        kit::Run run(std::move(started));
        run.Drive().AwaitReady();
        run.Drive().EndSession();
        run.ExpectEnd(0, "SIGTERM");
        std::string failure;
        kit::Expect(cage.Settings().Protocol.Verdict(driver.ProtocolLog(), failure).has_value(),
                    "over the whole run: " + failure);
        const auto beside = run.Drive().StandardError();
        kit::Expect(beside == compositor_e2e::BesideTheLog(""), "standard error: " + beside);
    });
}

} // namespace

// Runs as the compositor's user, in the session that run-on-cage.sh set up; it starts every
// cage itself, each with one client.
int main(int argc, char** argv) {
    std::string program;
    std::string control;
    cage_e2e::CageSettings settings;
    const auto suite = [&](bool portrait) {
        return [&, portrait](kit::CheckTable& table) {
            settings.Portrait = portrait;
            if (portrait) {
                std::swap(settings.Protocol.Width, settings.Protocol.Height);
            }
            cage_e2e::CageBackend cage(settings, program, control);
            AddProtocolCheck(table, cage);
            kit::AddCommonChecks(table, cage, kit::KeyRuns::First);
        };
    };
    kit::SuiteRunner runner;
    runner.Name = "veskora_cage_e2e";
    runner.Suites = {{"landscape", suite(false)}, {"portrait", suite(true)}};
    runner.Options = {
        {"--cage", {[&](const std::string& v) { settings.Cage = v; }, true, "PATH"}},
        {"--program", {[&](const std::string& v) { program = v; }, true, "PATH"}},
        {"--control", {[&](const std::string& v) { control = v; }, true, "PATH"}},
        {"--protocol-check",
         {[&](const std::string& v) { settings.Protocol.Script = v; }, true, "AWK-FILE"}},
        {"--width",
         {[&](const std::string& v) { settings.Protocol.Width = std::stoi(v); }, true, "PIXELS"}},
        {"--height",
         {[&](const std::string& v) { settings.Protocol.Height = std::stoi(v); }, true, "PIXELS"}},
    };
    return runner.Main(argc, argv);
}
