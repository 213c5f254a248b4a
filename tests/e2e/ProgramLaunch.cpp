/*
 * Builds the launch of the program under test, either directly or as the last argument of a
 * launcher command.
 */
#include "ProgramLaunch.h"

#include <cstdlib>
#include <sstream>

namespace e2e {

xharness::ProcessLaunch ProgramLaunch(const std::string& program,
                                      const xharness::Environment& env) {
    xharness::ProcessLaunch launch;
    launch.Env = env;
    const char* launcher = std::getenv("VESKORA_E2E_LAUNCHER");
    std::istringstream words(launcher != nullptr ? launcher : "");
    for (std::string word; words >> word;) {
        if (launch.Path.empty()) {
            launch.Path = word;
        } else {
            launch.Args.push_back(word);
        }
    }
    // No words were found, because the variable is unset, empty or only white space, so the
    // program itself is the command.
    if (launch.Path.empty()) {
        launch.Path = program;
    } else {
        launch.Args.push_back(program);
    }
    return launch;
}

} // namespace e2e
