// The kit's launcher for the shell runners (common/session.sh's start_program):
//   veskora_e2e_launch [NAME=VALUE]... PROGRAM [ARG]...
// builds the kit's command for PROGRAM in this environment with the given variables and
// becomes it (exec), so that the runner's pid and standard error are the program's own.
// Exit 2 on bad usage, 127 when the program cannot be started.
#include "kit/Launch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(std::next(argv), std::next(argv, argc));
    kit::ProgramCommand command;
    auto arg = args.begin();
    for (; arg != args.end() && arg->find('=') != std::string::npos; ++arg) {
        const auto equals = arg->find('=');
        command.Env.Set(arg->substr(0, equals), arg->substr(equals + 1));
    }
    if (arg == args.end()) {
        std::fprintf(stderr, "usage: veskora_e2e_launch [NAME=VALUE]... PROGRAM [ARG]...\n");
        return 2;
    }
    command.Program = *arg;
    command.Args.assign(std::next(arg), args.end());
    const auto launch = kit::LaunchOf(command);
    std::vector<std::string> words = {launch.Path};
    words.insert(words.end(), launch.Args.begin(), launch.Args.end());
    const auto entries = launch.Env.Entries();
    std::vector<char*> argvOut;
    argvOut.reserve(words.size() + 1);
    std::vector<char*> envOut;
    envOut.reserve(entries.size() + 1);
    for (auto& word : words) {
        argvOut.push_back(word.data());
    }
    argvOut.push_back(nullptr);
    std::vector<std::string> envWords(entries.begin(), entries.end());
    for (auto& entry : envWords) {
        envOut.push_back(entry.data());
    }
    envOut.push_back(nullptr);
    execve(launch.Path.c_str(), argvOut.data(), envOut.data());
    std::fprintf(stderr, "veskora_e2e_launch: cannot start %s: %s\n", launch.Path.c_str(),
                 std::strerror(errno));
    return 127;
}
