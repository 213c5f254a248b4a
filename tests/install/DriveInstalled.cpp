// The installed program, driven as a user would in an Xvfb of its own, on the kit's X
// back-end:
//   drive-installed --suite installed --program /usr/bin/veskora
//     without a display it ends with 1 and says why; in Xvfb, pattern 0 exact and Shift
//     closes it with status 0
//   drive-installed --suite error-box --program STAGED/bin/veskora-throwing
//     the throwing build finds its error-box module where it is installed: the kit's error
//     box check
#include "XBackend.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "kit/Launch.h"
#include "kit/SuiteRunner.h"
#include "xharness/Desktop.h"

#include <string>

namespace {

xharness::DesktopOptions Xvfb() {
    xharness::DesktopOptions options;
    options.Server.Width = 1024;
    options.Server.Height = 768;
    options.WithWindowManager = false;
    return options;
}

void WithoutDisplay(const std::string& program) {
    kit::ProgramCommand command;
    command.Program = program;
    command.Env.Unset("DISPLAY").Unset("WAYLAND_DISPLAY");
    const auto process = kit::StartProgram(command);
    const auto status = process->WaitExit(kit::ExitBound);
    kit::Expect(status && status->Exited && status->Code == 1,
                "without a display it ended with " +
                    (status ? status->Describe() : std::string("nothing: it still runs")) +
                    ", not status 1");
    kit::Expect(!process->StandardError().empty(), "no message on standard error");
}

void StartToKeyPress(kit::Backend& backend) {
    kit::Run run(backend);
    run.AwaitStart();
    run.Drive().Tap({"Shift_L"});
    run.ExpectEnd(0, "Shift");
}

} // namespace

int main(int argc, char** argv) {
    std::string program;
    kit::SuiteRunner runner;
    runner.Name = "veskora_drive_installed";
    runner.Suites = {
        {"installed",
         [&](kit::CheckTable& table) {
             table.Run("without a display it ends with status 1 and says why",
                       [&] { WithoutDisplay(program); });
             xharness::Desktop desktop(Xvfb());
             e2e::XBackend x(desktop, {program, ""}, "Xvfb 1024x768");
             table.Run("in Xvfb, pattern 0 exact; Shift closes it with status 0",
                       [&] { StartToKeyPress(x); });
         }},
        {"error-box",
         [&](kit::CheckTable& table) {
             xharness::Desktop desktop(Xvfb());
             e2e::XBackend x(desktop, {"", program}, "Xvfb 1024x768");
             kit::AddErrorBoxCheck(table, x);
         }},
    };
    runner.Options = {
        {"--program", {[&](const std::string& v) { program = v; }, true, "PATH"}},
    };
    return runner.Main(argc, argv);
}
