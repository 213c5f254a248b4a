/*
 * Checks that the program holds off the screen saver while its pattern shows and lets it start
 * once it is minimized or has ended. Two checks ask the X server itself, after setting a short
 * timeout. The third starts a private session bus with a logging saver on it, points the program
 * at that bus and waits for the expected requests in the log. No check sends key or button presses
 * between setting the timeout and reading the saver's state, as input would restart the idle time.
 */
#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/FindExecutable.h"
#include "xharness/TempDir.h"
#include "xharness/Wait.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <xcb/screensaver.h>

namespace e2e {

namespace {

// Short, so that a saver that is not held off starts well inside the check.
constexpr std::uint16_t SaverSeconds = 3;
// Twice the timeout, 2 * 3 = 6 seconds, so a saver that nothing holds off would have started
// before the check looks.
constexpr auto Watched = std::chrono::seconds(2 * SaverSeconds);

// The server's own word on its saver; the e2e program sends no input meanwhile, so only the
// idle time and the program's suspension decide it.
bool SaverOn(const xharness::Connection& x) {
    // The xcb reply is allocated with malloc and belongs to the caller, hence std::free as the
    // deleter.
    const std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(x.Raw(), xcb_screensaver_query_info(x.Raw(), x.Root()),
                                         nullptr),
        &std::free);
    kit::Expect(info != nullptr, "the server answers no MIT-SCREEN-SAVER query");
    return info->state == XCB_SCREENSAVER_STATE_ON;
}

// Also wakes a saver that an earlier check left on and starts the idle time afresh.
void SetSaverTimeout(const xharness::Connection& x) {
    // The 0 is the interval, which turns off periodic changes of the saver's picture; only the
    // timeout matters here.
    xcb_set_screen_saver(x.Raw(), SaverSeconds, 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED);
    xcb_force_screen_saver(x.Raw(), XCB_SCREEN_SAVER_RESET);
    // The two requests above are merely queued by xcb, so they are pushed through before the
    // caller goes on to start the program.
    x.Sync();
}

// Asks every 100 ms until the saver is on; the bound has to be longer than SaverSeconds for this
// to succeed.
void ExpectSaverStarts(const xharness::Connection& x, const std::string& when) {
    kit::Expect(xharness::WaitUntil([&] { return SaverOn(x); }, kit::StateBound,
                                    std::chrono::milliseconds(100)),
                "the screen saver did not start within " +
                    std::to_string(kit::StateBound.count() / 1000) + " s " + when);
}

// A session bus of the check's own with a screen saver on it that logs each call.
class SessionSaver {
  public:
    // Starts the bus first and the saver second, each waited for, so that a constructed object is
    // ready for a program to use.
    explicit SessionSaver(const std::string& fake)
        : address_("unix:path=" + (dir_ / "bus").string()),
          bus_(Launch(xharness::FindExecutable("dbus-daemon"),
                      {"--session", "--nofork", "--nopidfile", "--address=" + address_})) {
        // The socket file appears once the daemon listens; a saver launched before that could find
        // no bus to connect to.
        kit::Expect(xharness::WaitUntil([&] { return std::filesystem::exists(dir_ / "bus"); },
                                        kit::StateBound),
                    "dbus-daemon did not listen: " + bus_->StandardError());
        saver_ = Launch(fake, {});
        kit::Expect(xharness::WaitUntil([&] { return Said("ready"); }, kit::StateBound),
                    "the screen saver did not take its name: " + saver_->StandardError());
    }

    [[nodiscard]] const std::string& Address() const { return address_; }
    [[nodiscard]] bool Said(const std::string& line) const {
        // The newline makes the end of the line count: "UnInhibit 1" is not found in "UnInhibit
        // 12".
        return saver_->StandardOutput().find(line + "\n") != std::string::npos;
    }
    void ExpectSaid(const std::string& line, const std::string& when) const {
        kit::Expect(xharness::WaitUntil([&] { return Said(line); }, kit::StateBound),
                    "the session's screen saver was not asked \"" + line + "\" " + when +
                        "; it was asked: " + saver_->StandardOutput());
    }

  private:
    [[nodiscard]] std::unique_ptr<xharness::Process> Launch(const std::string& path,
                                                            std::vector<std::string> args) const {
        xharness::ProcessLaunch launch;
        launch.Path = path;
        launch.Args = std::move(args);
        // Gives the saver the address of this bus, so that it does not end up on the session bus
        // of whoever runs the checks.
        launch.Env.Set("DBUS_SESSION_BUS_ADDRESS", address_);
        return std::make_unique<xharness::Process>(launch);
    }

    // The order of these members matters. The address is made from the directory and the bus is
    // launched with the address; on destruction the saver goes first, then the bus, and the
    // directory that holds the socket last.
    xharness::TempDir dir_;
    std::string address_;
    std::unique_ptr<xharness::Process> bus_;
    std::unique_ptr<xharness::Process> saver_;
};

} // namespace

void AddScreenSaverChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                          const SuiteContext& context) {
    const auto& x = desktop.X();
    table.Run("the screen saver stays off while the pattern shows, and starts after the end", [&] {
        // Has to come before the program starts, so that the idle time begins afresh and the saver
        // is known to be off.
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
        // Shows that the saver was off beforehand, so that its start below can be put down to the
        // minimizing.
        kit::Expect(!SaverOn(x), "the screen saver is on while the pattern shows");
        run.Driver().Minimize();
        ExpectSaverStarts(x, "after the window was minimized");
        // A program that had ended would let the saver start as well, so it must still be running
        // for the result to count.
        kit::Expect(run.Process().Running(), "the program ended when minimized");
        run.Process().Signal(SIGTERM);
        run.ExpectCleanExit();
    });
    table.Run("on a session bus, the session's saver is held off while it shows, not minimized",
              [&] {
                  if (context.FakeScreenSaver.empty()) {
                      throw kit::NotChecked("built without sd-bus: no session's saver to ask");
                  }
                  // Declared before the run, so the bus and the saver outlive the program and can
                  // still log its last request.
                  const SessionSaver saver(context.FakeScreenSaver);
                  kit::ProgramCommand command;
                  command.Program = context.Program;
                  command.Env = desktop.ProgramEnvironment();
                  // Added to the desktop's environment, so the program keeps its display and
                  // differs only in the bus it talks to.
                  command.Env.Set("DBUS_SESSION_BUS_ADDRESS", saver.Address());
                  ProgramUnderTest run(desktop, command);
                  run.ExpectPattern();
                  // The number tells the requests apart: 1 is taken when the pattern first shows
                  // and given back on minimizing, 2 is taken on restoring and given back at the
                  // end.
                  saver.ExpectSaid("Inhibit Veskora 1", "with the pattern shown");
                  run.Driver().Minimize();
                  saver.ExpectSaid("UnInhibit 1", "when minimized");
                  run.Driver().Restore();
                  run.ExpectPattern();
                  saver.ExpectSaid("Inhibit Veskora 2", "when restored");
                  run.Process().Signal(SIGTERM);
                  run.ExpectCleanExit();
                  // Looked for after the clean exit, so it covers a release made while the program
                  // was shutting down.
                  saver.ExpectSaid("UnInhibit 2", "at the end");
              });
}

} // namespace e2e
