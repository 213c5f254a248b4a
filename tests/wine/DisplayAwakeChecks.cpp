/*
 * Reads from Wine's log whether the program asks for the display to stay on, and whether it keeps
 * the sleep commands from the default window procedure. One logged run serves all four checks in
 * order: shown, sleep commands, minimized and restored, ended. The log comes through StandardError
 * and keeps its earlier lines, so LastState takes the latest call, while DefaultGot searches the
 * whole text.
 */
#include "Checks.h"
#include "kit/Bounds.h"
#include "kit/Run.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace wine {

namespace {

// Wine keeps the thread's execution state and says so in its log: the flags asked for last,
// in hex, e.g. "NtSetThreadExecutionState (0x80000002, ...)".
constexpr const char* StateCall = "NtSetThreadExecutionState (";
constexpr const char* DisplayRequired = "0x80000002"; // ES_CONTINUOUS | ES_DISPLAY_REQUIRED
constexpr const char* Cleared = "0x80000000";         // ES_CONTINUOUS

// The log's channels: the execution state, and every message with what the default window
// procedure was given.
constexpr const char* Channels = "warn+ntdll,trace+message";

// From "NtSetThreadExecutionState (0x80000002, ..." it cuts the text between the bracket and the
// comma, "0x80000002". With no call logged it gives "none", which equals neither state.
std::string LastState(const std::string& log) {
    const auto at = log.rfind(StateCall);
    if (at == std::string::npos) {
        return "none";
    }
    const auto from = at + std::string(StateCall).size();
    return log.substr(from, log.find(',', from) - from);
}

void ExpectState(WineDriver& program, const std::string& state, const std::string& when) {
    std::string last;
    // The lambda stores each reading in last, so a failure names the state seen at the final look.
    const bool reached =
        xharness::WaitUntil([&] { return (last = LastState(program.StandardError())) == state; },
                            kit::StateBound, std::chrono::milliseconds(50));
    kit::Expect(reached, "the thread's execution state is " + last + " " + when + ", not " + state);
}

// Wine's log of what the window procedure of window handed on to the default one.
bool DefaultGot(const std::string& log, const std::string& window, const std::string& message) {
    // Matches the log's text to the character, the two spaces before DefWindowProc included.
    return log.find("(" + window + ")  DefWindowProc:" + message) != std::string::npos;
}

// The probe prints the handle as a pointer, 000000000001004C; Wine's log writes 0x1004c.
std::string LogHandle(const std::string& printed) {
    // In 000000000001004C the first other digit is at 11 and the end at 16, giving "1004C" and
    // then "0x1004c". A handle of zeros alone leaves no digit before the end and becomes "0x0".
    const auto digits = printed.find_first_not_of('0');
    const auto end = printed.find_first_of("\r\n");
    std::string hex = digits < end ? printed.substr(digits, end - digits) : "0";
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "0x" + hex;
}

} // namespace

void AddDisplayAwakeChecks(kit::CheckTable& table, WineBackend& backend) {
    const Wine& wine = backend.Windows();
    const Builds& builds = backend.Under();
    // Without the probe the function returns before starting the program, so none of the other
    // checks here is entered either.
    if (builds.SysCommandProbe.empty()) {
        table.NotChecked("the screen saver's command does nothing", "no syscommand probe given");
        return;
    }
    auto driver = backend.StartLogged(Channels);
    // Taken before the move: run then owns the driver, and program still refers to the same
    // object. The checks capture both by reference, so they must run before this function returns.
    auto& program = *driver;
    kit::Run run(std::move(driver));
    table.Run("shown, it asks for the display to stay on", [&] {
        (void)run.ExpectPattern();
        ExpectState(program, DisplayRequired, "with the pattern shown");
    });
    table.Run("the screen saver's and the monitor's sleep commands do nothing (same run)", [&] {
        std::string output;
        const auto status = wine.Run(builds.SysCommandProbe, {}, kit::StateBound, &output);
        kit::Expect(status.IsSuccess(), "the probe: " + status.Describe() + ", " + output);
        const std::string window = LogHandle(output);
        const std::string log = program.StandardError();
        // WM_NULL is the control. It shows that the log records this window under this handle;
        // without it, a wrongly written handle would let the two absence checks below pass.
        kit::Expect(DefaultGot(log, window, "[0000] WM_NULL"),
                    "Wine's log shows no WM_NULL handed on for window " + window);
        for (const std::string command : {"f140", "f170"}) { // SC_SCREENSAVE, SC_MONITORPOWER
            // The log writes wp in eight hex digits, so f140 is looked for as 0000f140.
            kit::Expect(!DefaultGot(log, window, "[0112] WM_SYSCOMMAND  wp=0000" + command),
                        "WM_SYSCOMMAND " + command + " went on to DefWindowProc");
        }
        (void)run.ExpectPattern();
    });
    table.Run("minimized, it lets go; restored, it holds again (same run)", [&] {
        program.Minimize();
        // Seeing the cleared state here makes the check after Restore mean a new request, not the
        // one logged when the window was first shown.
        ExpectState(program, Cleared, "minimized");
        program.Restore();
        (void)run.ExpectPattern();
        ExpectState(program, DisplayRequired, "restored");
    });
    // Must stay last, as it ends the shared run. After ExpectEnd the program asks for nothing
    // more, so the log is read without polling.
    table.Run("at the end it lets go (same run)", [&] {
        program.Tap({"Escape"});
        run.ExpectEnd(0, "Esc");
        kit::Expect(LastState(program.StandardError()) == Cleared,
                    "the last execution state asked for is " + LastState(program.StandardError()));
    });
}

} // namespace wine
