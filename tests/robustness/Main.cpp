/*
 * Hands the suites and the command-line options to a runner that share one context: the options
 * write it and the suites read it. The suites are wrapped here, before the arguments are parsed,
 * so they must see the context itself and not its state at this point.
 */
#include "RobustnessChecks.h"
#include "kit/SuiteRunner.h"

#include <string>

int main(int argc, char** argv) {
    robustness::Context context;
    const auto with = [&context](void (*checks)(kit::CheckTable&, const robustness::Context&)) {
        // The function pointer is copied, as it is a parameter of the finished call; the context
        // stays a reference, since a copy would freeze the defaults.
        return [checks, &context](kit::CheckTable& table) { checks(table, context); };
    };
    kit::SuiteRunner runner;
    runner.Name = "veskora_robustness";
    runner.Suites = {{"server-loss", with(robustness::AddServerLossChecks)},
                     {"signals-with-box", with(robustness::AddSignalWithBoxChecks)},
                     {"throw-storm", with(robustness::AddThrowStormChecks)},
                     {"press-storm", with(robustness::AddPressStormChecks)},
                     {"display-errors", with(robustness::AddDisplayErrorChecks)},
                     {"walk", with(robustness::AddWalkChecks)},
                     {"window-destroyed", with(robustness::AddWindowDestroyedChecks)}};
    runner.Options = {
        {"--program", {[&](const std::string& v) { context.Program = v; }, true, "PATH"}},
        {"--throwing", {[&](const std::string& v) { context.ThrowingProgram = v; }, true, "PATH"}},
        // A sanitizer build's allocator holds freed memory back on purpose: "unchecked" there.
        {"--memory",
         {[&](const std::string& v) { context.MemoryFlatChecked = v != "unchecked"; }, false,
          "unchecked"}},
    };
    return runner.Main(argc, argv);
}
