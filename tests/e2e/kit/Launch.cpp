/*
 * Builds a launch from a program command and starts it.
 */
#include "kit/Launch.h"

namespace kit {

xharness::ProcessLaunch LaunchOf(const ProgramCommand& command) {
    xharness::ProcessLaunch launch;
    launch.Env = command.Env;
    if (command.Runner.empty()) {
        launch.Path = command.Program;
    } else {
        // Runner {"wine", "start"}, program "p" and argument "a" give the path "wine" and the
        // arguments "start", "p", "a".
        launch.Path = command.Runner.front();
        launch.Args.assign(command.Runner.begin() + 1, command.Runner.end());
        launch.Args.push_back(command.Program);
    }
    launch.Args.insert(launch.Args.end(), command.Args.begin(), command.Args.end());
    return launch;
}

std::unique_ptr<xharness::Process> StartProgram(const ProgramCommand& command) {
    return std::make_unique<xharness::Process>(LaunchOf(command));
}

} // namespace kit
