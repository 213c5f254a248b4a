#include "WestonBackend.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"

#include <cstdint>
#include <string>

// Runs as the compositor's user, inside the weston that run-on-weston.sh started.
int main(int argc, char** argv) {
    std::string program;
    std::string name = "weston";
    std::uint32_t desktop = 0;
    kit::SuiteRunner runner;
    runner.Name = "veskora_weston_e2e";
    // Every key is NOT CHECKED here: one closing key says so for all.
    runner.Suites = {{"all", [&](kit::CheckTable& table) {
                          weston_e2e::WestonBackend weston(program, name, desktop);
                          kit::AddCommonChecks(table, weston, kit::KeyRuns::First);
                      }}};
    runner.Options = {
        {"--program", {[&](const std::string& v) { program = v; }, true, "PATH"}},
        {"--name", {[&](const std::string& v) { name = v; }, false, "TEXT"}},
        {"--desktop",
         {[&](const std::string& v) {
              desktop = static_cast<std::uint32_t>(std::stoul(v, nullptr, 16));
          },
          true, "RRGGBB"}},
    };
    return runner.Main(argc, argv);
}
