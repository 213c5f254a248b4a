#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// What the checks run and compare with, from the command line.
struct SuiteContext {
    std::string Program;         // build/veskora
    std::string ThrowingProgram; // the test-only program whose right press throws
    std::string IconXpm;         // src/app/MAINICON.xpm
    std::string FakeScreenSaver; // a session bus's screen saver that logs what it is asked
    std::filesystem::path Shots; // where to save screenshots; empty: none
};

} // namespace e2e
