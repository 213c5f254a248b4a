// Proves on Windows itself, through Win32 alone, what a user of veskora.exe relies on: started
// as Explorer starts it and from a console, it takes the foreground, covers the primary monitor
// above the task bar and shows screen 0 exact, its task-bar entry is the program's, and it
// gives the foreground back to a window clicked in front of it and takes it again on a click;
// then the kit's table of checks every platform runs (tests/e2e/kit), on the Windows back-end
// (WinBackend.h): the screens, the buttons, Tab, a closing key, minimize and restore, the
// close, log-off. Every start is made by the foreground program, as a user's is: the driver's
// own window is clicked first. The kit's check table reports; NOT CHECKED where this Windows
// cannot show the fact. Exit status 1 when any check failed.
//   veskora-windows-driver.exe [--all-checked] [PATH\veskora.exe]
// (default: veskora.exe beside the driver; --all-checked: NOT CHECKED fails the run as well)
#include "Checks.h"
#include "Screen.h"
#include "WinBackend.h"
#include "kit/CheckTable.h"
#include "kit/CommonChecks.h"
#include "kit/Run.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <shellapi.h>
#include <span>
#include <string>
#include <string_view>

using namespace driver;

namespace {

// Physical pixels everywhere, so that the monitor's rectangle and the screen DC agree with
// what the program covers at any scale.
void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC found =
        user32 != nullptr ? GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
    // Through a plain function pointer: a FARPROC is cast to its real type this way.
    const auto setContext = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(found));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, Windows 10 1703 and later.
    const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    if (setContext == nullptr || setContext(perMonitorV2) == FALSE) {
        SetProcessDPIAware();
    }
}

struct TArguments {
    std::wstring Program;
    bool AllChecked = false; // NOT CHECKED fails the run too
};

TArguments Arguments() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    TArguments parsed;
    std::wstring& path = parsed.Program;
    for (const wchar_t* arg : std::span(args, args != nullptr ? static_cast<std::size_t>(count) : 0)
                                  .subspan(args != nullptr && count > 0 ? 1 : 0)) {
        if (std::wstring_view(arg) == L"--all-checked") {
            parsed.AllChecked = true;
        } else {
            path = arg;
        }
    }
    if (path.empty()) {
        std::wstring self(MAX_PATH, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
        path = self.substr(0, self.find_last_of(L"\\/") + 1) + L"veskora.exe";
    }
    LocalFree(args);
    return parsed;
}

// One start of Veskora and the rows that look at it: the driver's own window clicked to the
// front first (the driver as the user's foreground program, what starts Veskora), then Veskora
// started the given way in the row named, its window the foreground window, topmost, then
// rowsAfter on that run. Without a start nothing of it can be seen: rowsAfter is left out.
void AddStartedChecks(kit::CheckTable& table, const TOwnWindow& own, const char* when,
                      const std::string& name, TStart start, const std::wstring& exe,
                      const RECT& monitor,
                      const std::function<void(TWinDriver&, kit::Run&)>& rowsAfter) {
    table.Run(std::string("the driver's own window, clicked (SendInput), is the foreground "
                          "window ") +
                  when,
              [&] { own.ClickToFront(); });
    std::optional<kit::Run> run;
    TWinDriver* driver = nullptr;
    table.Run(name, [&] {
        auto started = std::make_unique<TWinDriver>(exe, start, monitor);
        driver = started.get();
        run.emplace(std::move(started));
        ExpectForegroundAndTopmost(driver->Veskora(), driver->Window());
    });
    if (driver != nullptr) {
        rowsAfter(*driver, *run);
    }
}

// What only Windows shows, on one start as Explorer starts it: the foreground and topmost, the
// task-bar entry, the monitor covered, the task bar below, screen 0 exact.
void AddExplorerChecks(kit::CheckTable& table, const std::wstring& exe, const RECT& monitor,
                       const TOwnWindow& own) {
    AddStartedChecks(
        table, own, "before the start as Explorer starts it",
        "started as Explorer starts it (ShellExecuteEx) by the foreground program: its window "
        "is the foreground window, topmost",
        TStart::AsExplorer, exe, monitor, [&](TWinDriver& driver, kit::Run& run) {
            table.Run("its task-bar entry, read from its window: unowned, WS_EX_APPWINDOW and no "
                      "WS_EX_TOOLWINDOW, titled \"Veskora\"",
                      [&] { ExpectTaskBarEntry(driver.Window()); });
            table.Run("its task-bar entry's icons: both answered by WM_GETICON",
                      [&] { ExpectIconsAnswered(driver.Window()); });
            table.Run("its window covers the primary monitor's rcMonitor exactly",
                      [&] { ExpectCoversMonitor(driver.Window(), monitor); });
            table.Run("its window lies above the task bar (Shell_TrayWnd) in z-order",
                      [&] { ExpectAboveTaskBar(driver.Window()); });
            table.Run("screen 0, read back from the screen DC, is exact pixel for pixel",
                      [&] { (void)run.ExpectPattern(); });
        });
}

// On one start from a console: the foreground and topmost, given up to another window clicked
// in front and taken back by a click, and the end of the session.
void AddConsoleChecks(kit::CheckTable& table, const std::wstring& exe, const RECT& monitor,
                      const TOwnWindow& own) {
    AddStartedChecks(
        table, own, "before the start from a console",
        "started from a console (CreateProcess) by the foreground program: its window is the "
        "foreground window, topmost",
        TStart::FromConsole, exe, monitor, [&](TWinDriver& driver, kit::Run& run) {
            table.Run("from the console too it covers the primary monitor and shows screen 0", [&] {
                ExpectCoversMonitor(driver.Window(), monitor);
                (void)run.ExpectPattern();
            });
            table.Run(
                "another window put in front and clicked: Veskora is no longer topmost over it",
                [&] { ExpectClickInFrontStepsBehind(own, driver.Window()); });
            table.Run(
                "a click on Veskora then brings it back: the foreground window, topmost",
                [&] { ExpectFirstClickActivates(driver.Veskora(), driver.Window(), monitor); });
            table.Run(
                "log-off (WM_QUERYENDSESSION, WM_ENDSESSION) ends it with status 0 from inside",
                [&] {
                    driver.EndSession();
                    run.ExpectEnd(0, "log-off");
                });
        });
}

// The kit's table, as on every other platform (every closing key runs on the wine suites),
// but for the error box: that needs the throwing build, which the driver is not given (the
// wine suites, tests/wine, check it), and a row NOT CHECKED on every Windows would fail every
// run with --all-checked.
void AddKitChecks(kit::CheckTable& table, TWinBackend& windows) {
    kit::AddFirstFrameCheck(table, windows);
    kit::AddWalkCheck(table, windows);
    kit::AddButtonChecks(table, windows);
    kit::AddTabCheck(table, windows);
    kit::AddClosingKeyChecks(table, windows, kit::KeyRuns::First);
    kit::AddWindowManagerChecks(table, windows);
    kit::AddEndOfSessionCheck(table, windows);
}

} // namespace

int main() {
    BecomeDpiAware();
    const TArguments arguments = Arguments();
    const std::wstring& exe = arguments.Program;
    kit::CheckTable table("veskora-windows-driver");
    RECT monitor{};
    try {
        monitor = PrimaryMonitor();
    } catch (const std::exception& e) {
        table.Fail("set-up", e.what());
        table.Print();
        return 1;
    }
    std::printf("veskora-windows-driver: primary monitor %ldx%ld at (%ld, %ld)\n",
                monitor.right - monitor.left, monitor.bottom - monitor.top, monitor.left,
                monitor.top);
    table.Run("veskora.exe holds its icon at 16, 20, 24, 32, 40, 48, 64 and 256 pixels",
              [&] { ExpectIconSizes(exe); });
    std::optional<TOwnWindow> own;
    try {
        own.emplace(monitor);
    } catch (const std::exception& e) {
        table.Fail("set-up", e.what());
        table.Print();
        return 1;
    }
    // The kit's checks first, so that the first frame's screen from before is the desktop
    // with no Veskora of ours on it.
    TWinBackend windows(exe, monitor, *own);
    AddKitChecks(table, windows);
    AddExplorerChecks(table, exe, monitor, *own);
    AddConsoleChecks(table, exe, monitor, *own);
    if (arguments.AllChecked && !table.AllChecked()) {
        table.Fail("--all-checked: every check made", "a check above is NOT CHECKED");
    }
    table.Print();
    return table.AllPassed() ? 0 : 1;
}
