/*
 * Wires the KWin back-end to the kit's suite runner: the options fill local variables, and the
 * chosen suite builds a backend from them and adds its checks. The lambdas hold references to
 * those locals, which live until runner.Main returns.
 */
#include "KWinBackend.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"

#include <string>

// Runs as the compositor's user, inside the KWin that run-on-kwin.sh started.
int main(int argc, char** argv) {
    kwin_e2e::KWinBackend::Programs programs;
    int width = 0;
    int height = 0;
    std::string scale;
    // A function and not an object, because the variables are still empty or 0 here.
    // KWinScreenshot cannot be copied, so the backend must be returned as a temporary, built
    // directly in the caller's variable.
    const auto backend = [&] {
        return kwin_e2e::KWinBackend(programs, width, height, "KWin @" + scale);
    };
    kit::SuiteRunner runner;
    runner.Name = "veskora_kwin_e2e";
    runner.Suites = {
        {"all",
         [&](kit::CheckTable& table) {
             auto kwin = backend();
             kit::AddCommonChecks(table, kwin);
         }},
        // Another scale: the screens, and the first closing key to end a run.
        {"screens",
         [&](kit::CheckTable& table) {
             auto kwin = backend();
             kit::AddFirstFrameCheck(table, kwin);
             kit::AddWalkCheck(table, kwin);
             kit::AddClosingKeyChecks(table, kwin, kit::KeyRuns::First);
         }},
    };
    runner.Options = {
        {"--program", {[&](const std::string& v) { programs.Veskora = v; }, true, "PATH"}},
        {"--throwing", {[&](const std::string& v) { programs.Throwing = v; }, false, "PATH"}},
        {"--width", {[&](const std::string& v) { width = std::stoi(v); }, true, "PIXELS"}},
        {"--height", {[&](const std::string& v) { height = std::stoi(v); }, true, "PIXELS"}},
        {"--scale", {[&](const std::string& v) { scale = v; }, true, "SCALE"}},
    };
    return runner.Main(argc, argv);
}
