#include "CheckTable.h"
#include "RobustnessChecks.h"
#include "SuiteContext.h"

#include <exception>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Suite = std::function<void(e2e::CheckTable&, const robustness::Context&)>;

std::map<std::string, Suite> Suites() {
    return {{"server-loss", robustness::AddServerLossChecks},
            {"signals-with-box", robustness::AddSignalWithBoxChecks},
            {"throw-storm", robustness::AddThrowStormChecks},
            {"press-storm", robustness::AddPressStormChecks},
            {"display-errors", robustness::AddDisplayErrorChecks},
            {"walk", robustness::AddWalkChecks},
            {"window-destroyed", robustness::AddWindowDestroyedChecks}};
}

} // namespace

// veskora_robustness --suite NAME --program PATH --throwing PATH [--memory unchecked]
int main(int argc, char** argv) {
    const auto suites = Suites();
    const std::vector<std::string> args(argv, std::next(argv, argc));
    robustness::Context context;
    std::string name;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--suite") {
            name = value;
        } else if (option == "--program") {
            context.Program = value;
        } else if (option == "--throwing") {
            context.ThrowingProgram = value;
        } else if (option == "--memory") {
            context.MemoryFlatChecked = value != "unchecked";
        }
    }
    const auto suite = suites.find(name);
    if (suite == suites.end() || context.Program.empty() || context.ThrowingProgram.empty()) {
        std::cerr << "usage: veskora_robustness --suite NAME --program PATH --throwing PATH "
                     "[--memory unchecked]\n";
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
