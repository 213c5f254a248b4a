/*
 * Both public constructors end in the private one, which takes over a driver already made. Given
 * just a path, StartOn first builds the command, using the desktop's own environment for the
 * program.
 */
#include "ProgramUnderTest.h"

namespace e2e {

namespace {

std::unique_ptr<XDriver> StartOn(xharness::Desktop& desktop, const std::string& path) {
    kit::ProgramCommand command;
    command.Program = path;
    command.Env = desktop.ProgramEnvironment();
    return std::make_unique<XDriver>(desktop, command, "veskora");
}

} // namespace

ProgramUnderTest::ProgramUnderTest(xharness::Desktop& desktop, const std::string& path)
    : ProgramUnderTest(StartOn(desktop, path)) {}

ProgramUnderTest::ProgramUnderTest(xharness::Desktop& desktop, const kit::ProgramCommand& command)
    : ProgramUnderTest(std::make_unique<XDriver>(desktop, command, "veskora")) {}

} // namespace e2e
