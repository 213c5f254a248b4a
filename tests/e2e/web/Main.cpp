/*
 * Sets up the command line and the two suites of the browser tests, then leaves the rest to
 * kit::SuiteRunner. The options write into one BrowserSetup in main, and each suite builds its
 * WebBackend from that same object when it is called.
 */
#include "WebBackend.h"
#include "WebChecks.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"

#include <functional>

using namespace web_e2e;

namespace {

using Checks = std::function<void(kit::CheckTable&, WebBackend&)>;

// One suite: one browser at one size and ratio for all its checks.
kit::SuiteRunner::Suite InBrowser(const BrowserSetup& setup, const Checks& checks) {
    // setup is held by reference because the options are filled in after this lambda is made; a
    // copy would keep the defaults. checks is copied, since the function object passed in is a
    // temporary that is gone by then.
    return [&setup, checks](kit::CheckTable& table) {
        WebBackend backend(setup);
        table.SetPrefix(backend.Name() + ": ");
        checks(table, backend);
    };
}

} // namespace

int main(int argc, char** argv) {
    BrowserSetup setup;
    kit::SuiteRunner runner;
    runner.Name = "veskora_web_e2e";
    runner.Suites = {
        // The kit's whole table and the browser's own checks.
        {"common", InBrowser(setup,
                             [](kit::CheckTable& table, WebBackend& backend) {
                                 kit::AddCommonChecks(table, backend);
                                 AddWebChecks(table, backend);
                             })},
        // The screens only, at the other ratios and sizes.
        {"screens", InBrowser(setup,
                              [](kit::CheckTable& table, WebBackend& backend) {
                                  kit::AddFirstFrameCheck(table, backend);
                                  kit::AddWalkCheck(table, backend);
                              })},
    };
    const auto set = [](std::string& field) {
        // Holds a reference to the field in setup, not to the parameter itself, so it stays valid
        // after set returns.
        return [&field](const std::string& value) { field = value; };
    };
    const auto setInt = [](int& field) {
        // std::stoi throws when the value does not start with a number.
        return [&field](const std::string& value) { field = std::stoi(value); };
    };
    // With --width 900 the setter stores 900 in setup.Width. The ratio stays text, as given.
    runner.Options = {
        {"--browser", {set(setup.Browser), true, "chromium|firefox"}},
        {"--executable", {set(setup.Executable), true, "PATH"}},
        {"--node", {set(setup.Node), false, "PATH"}},
        {"--driver", {set(setup.Script), true, "PATH"}},
        {"--pages", {set(setup.Pages), true, "DIR"}},
        {"--width", {setInt(setup.Width), false, "CSS-PIXELS"}},
        {"--height", {setInt(setup.Height), false, "CSS-PIXELS"}},
        {"--ratio", {set(setup.Ratio), false, "RATIO"}},
    };
    // setup is a local of main and outlives this call, as the references in the suites and setters
    // require.
    return runner.Main(argc, argv);
}
