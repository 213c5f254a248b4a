/*
 * Entry point of the Wayland end-to-end checks: it ties suite names to the functions that fill a
 * check table, and command-line options to the fields of one shared context, then leaves the
 * choice and the running to the suite runner.
 */
#include "WaylandChecks.h"
#include "kit/SuiteRunner.h"

#include <string>

using namespace wayland_e2e;

// Runs as the compositor's user, inside the sway that run-on-sway.sh started.
int main(int argc, char** argv) {
    WaylandContext context;
    // Adapts a check function to the one-argument form the runner takes. The context is held by
    // reference, because the suites are listed before the options have filled it; it must outlive
    // the runner's Main.
    const auto with = [&context](void (*checks)(kit::CheckTable&, const WaylandContext&)) {
        return [checks, &context](kit::CheckTable& table) { checks(table, context); };
    };
    kit::SuiteRunner runner;
    runner.Name = "veskora_wl_e2e";
    runner.Suites = {{"screens", with(AddScreensChecks)}, {"fractional", with(AddFractionalChecks)},
                     {"figures", with(AddFigureChecks)},  {"signal", with(AddSignalChecks)},
                     {"lost", with(AddLostChecks)},       {"two-outputs", with(AddTwoOutputChecks)},
                     {"box", with(AddBoxChecks)},         {"idle", with(AddIdleChecks)}};
    runner.Options = {
        {"--program", {[&](const std::string& v) { context.Program = v; }, true, "PATH"}},
        {"--throwing", {[&](const std::string& v) { context.ThrowingProgram = v; }, false, "PATH"}},
        {"--width", {[&](const std::string& v) { context.Width = std::stoi(v); }, true, "PIXELS"}},
        {"--height",
         {[&](const std::string& v) { context.Height = std::stoi(v); }, true, "PIXELS"}},
        {"--scale", {[&](const std::string& v) { context.Scale = v; }, true, "SCALE"}},
    };
    return runner.Main(argc, argv);
}
