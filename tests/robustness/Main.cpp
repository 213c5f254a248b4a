#include "CheckTable.h"
#include "RobustnessChecks.h"
#include "SuiteContext.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>

namespace {

using Suite = std::function<void(e2e::CheckTable&, const robustness::Context&)>;

std::map<std::string, Suite> Suites() {
    return {{"server-loss", robustness::AddServerLossChecks},
            {"signals-with-box", robustness::AddSignalWithBoxChecks},
            {"throw-storm", robustness::AddThrowStormChecks},
            {"press-storm", robustness::AddPressStormChecks},
            {"display-errors", robustness::AddDisplayErrorChecks},
            {"walk", robustness::AddWalkChecks}};
}

} // namespace

// veskora_robustness --suite NAME --program PATH --throwing PATH [--memory unchecked]
int main(int argc, char** argv) {
    const auto suites = Suites();
    robustness::Context context;
    std::string name;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--suite") {
            name = argv[i + 1];
        } else if (option == "--program") {
            context.Program = argv[i + 1];
        } else if (option == "--throwing") {
            context.ThrowingProgram = argv[i + 1];
        } else if (option == "--memory") {
            context.MemoryFlatChecked = std::string(argv[i + 1]) != "unchecked";
        }
    }
    const auto suite = suites.find(name);
    if (suite == suites.end() || context.Program.empty() || context.ThrowingProgram.empty()) {
        std::fprintf(stderr, "usage: veskora_robustness --suite NAME --program PATH "
                             "--throwing PATH [--memory unchecked]\n");
        return 2;
    }
    e2e::CheckTable table(name);
    try {
        suite->second(table, context);
    } catch (const std::exception& error) {
        table.Fail("set-up", error.what());
    }
    table.Print();
    return table.AllPassed() ? 0 : 1;
}
