#include "FailureExit.h"
#include "RobustnessChecks.h"
#include "kit/Bounds.h"
#include "kit/Launch.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <array>
#include <iostream>

namespace robustness {

// Unset, unused and refusing displays are checked by the end-to-end start-up checks; these
// are the values no server could ever answer to.
void AddDisplayErrorChecks(kit::CheckTable& table, const Context& context) {
    const xharness::TempDir dir;
    static constexpr std::array<const char*, 4> displays = {"", "not a display", ":x",
                                                            "/no/such/socket:0"};
    for (const char* display : displays) {
        table.Run("DISPLAY=\"" + std::string(display) + "\": status 1, one line", [&] {
            auto env = xharness::Environment::Inherited();
            env.Unset("WAYLAND_DISPLAY").Unset("XAUTHORITY").Set("DISPLAY", display);
            env.Set("XDG_RUNTIME_DIR", dir.Path().string());
            xharness::Process process(kit::LaunchOf({{}, context.Program, {}, env}));
            const std::string line = ExpectFailureLine(process, "", kit::ExitBound);
            std::cout << "    standard error: " << line;
        });
    }
}

} // namespace robustness
