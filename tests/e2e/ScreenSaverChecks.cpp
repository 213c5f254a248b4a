#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>
#include <xcb/screensaver.h>

namespace e2e {

namespace {

// Short, so that a saver that is not held off starts well inside the check.
constexpr std::uint16_t SaverSeconds = 3;
constexpr auto Watched = std::chrono::seconds(2 * SaverSeconds);

// The server's own word on its saver; the e2e program sends no input meanwhile, so only the
// idle time and the program's suspension decide it.
bool SaverOn(xharness::Connection& x) {
    const std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(x.Raw(), xcb_screensaver_query_info(x.Raw(), x.Root()),
                                         nullptr),
        &std::free);
    kit::Expect(info != nullptr, "the server answers no MIT-SCREEN-SAVER query");
    return info->state == XCB_SCREENSAVER_STATE_ON;
}

// Also wakes a saver that an earlier check left on and starts the idle time afresh.
void SetSaverTimeout(xharness::Connection& x) {
    xcb_set_screen_saver(x.Raw(), SaverSeconds, 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED);
    xcb_force_screen_saver(x.Raw(), XCB_SCREEN_SAVER_RESET);
    x.Sync();
}

void ExpectSaverStarts(xharness::Connection& x, const std::string& when) {
    kit::Expect(xharness::WaitUntil([&] { return SaverOn(x); }, kit::StateBound,
                                    std::chrono::milliseconds(100)),
                "the screen saver did not start within " +
                    std::to_string(kit::StateBound.count() / 1000) + " s " + when);
}

} // namespace

void AddScreenSaverChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                          const SuiteContext& context) {
    auto& x = desktop.X();
    table.Run("the screen saver stays off while the pattern shows, and starts after the end", [&] {
        SetSaverTimeout(x);
        ProgramUnderTest run(desktop, context.Program);
        run.ExpectPattern();
        std::this_thread::sleep_for(Watched);
        kit::Expect(!SaverOn(x), "the screen saver is on " + std::to_string(Watched.count()) +
                                     " s after the pattern showed");
        run.ExpectPattern();
        run.Process().Signal(SIGTERM); // no input: that would hold the saver off by itself
        run.ExpectCleanExit();
        ExpectSaverStarts(x, "after the program ended");
    });
    table.Run("minimized, it lets the screen saver start", [&] {
        SetSaverTimeout(x);
        ProgramUnderTest run(desktop, context.Program);
        run.ExpectPattern();
        kit::Expect(!SaverOn(x), "the screen saver is on while the pattern shows");
        run.Driver().Minimize();
        ExpectSaverStarts(x, "after the window was minimized");
        kit::Expect(run.Process().Running(), "the program ended when minimized");
        run.Process().Signal(SIGTERM);
        run.ExpectCleanExit();
    });
}

} // namespace e2e
