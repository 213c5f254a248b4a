/*
 * Checks how the program ends when it is told to stop and when its compositor disappears. Each
 * function starts its own compositor and program, waits for the first frame so that the program is
 * known to be up, then forces the end and inspects exit status and standard error.
 */
#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "kit/CheckFailure.h"

#include <csignal>
#include <cstdio>

namespace wayland_e2e {

void AddSignalChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    // No pointer: the seat has neither pointer nor keyboard.
    WaylandProgram run(sway, nullptr, context.Program, context.Width, context.Height);
    table.Run("on a seat without devices: first frame", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("SIGTERM closes it with status 0, nothing on standard error", [&] {
        run.Process().Signal(SIGTERM);
        run.ExpectExit(0);
        const std::string error = run.Process().StandardError();
        kit::Expect(error.empty(), "standard error: " + error);
    });
}

void AddLostChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height);
    table.Run("first frame", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("compositor killed: status 1 and one line on standard error", [&] {
        // SIGKILL leaves the compositor no chance to say goodbye to its clients.
        kill(sway.Pid(), SIGKILL);
        run.ExpectExit(1);
        const std::string error = run.Process().StandardError();
        // The first newline must also be the last character, which proves there is exactly one
        // line.
        kit::Expect(error.rfind("Veskora: ", 0) == 0 &&
                        error.find("Wayland compositor") != std::string::npos &&
                        error.find('\n') == error.size() - 1,
                    "standard error: \"" + error + "\"");
        std::printf("    compositor gone: %s", error.c_str());
    });
}

} // namespace wayland_e2e
