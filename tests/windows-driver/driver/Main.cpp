// Proves on Windows itself, through Win32 alone, what a user of veskora.exe relies on: started
// as Explorer starts it and from a console, it takes the foreground, covers the primary monitor
// above the task bar, shows exact screens, steps on double clicks, stays on Tab, closes on a
// key and ends a log-off with status 0. One line per check; NOT CHECKED where this Windows
// cannot show the fact. Exit status 1 when any check failed.
//   veskora-windows-driver.exe [--all-checked] [PATH\veskora.exe]
// (default: veskora.exe beside the driver; --all-checked: NOT CHECKED fails the run as well)
#include "Checks.h"
#include "Report.h"
#include "Screen.h"
#include "Wait.h"

#include <cstdio>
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

// The driver as the user's foreground program, as after a click on it: what starts Veskora.
void ClickOwnWindow(TReport& report, const TOwnWindow* own, const char* when) {
    report.Run(std::string("the driver's own window, clicked (SendInput), is the foreground "
                           "window ") +
                   when,
               [&] {
                   Expect(own != nullptr, "the driver has no window of its own");
                   own->ClickToFront();
               });
}

void ExplorerRun(TReport& report, const std::wstring& exe, const RECT& monitor) {
    std::optional<TVeskora> started;
    HWND window = nullptr;
    TPosition position;
    report.Run("started as Explorer starts it (ShellExecuteEx) by the foreground program: its "
               "window is the foreground window, topmost",
               [&] {
                   started.emplace(exe, TStart::AsExplorer);
                   window = started->WaitForWindow(StartBound);
                   ExpectForegroundAndTopmost(*started, window);
               });
    if (window == nullptr) {
        return; // nothing below can be seen without its window
    }
    const TVeskora& veskora = *started;
    report.Run("its task-bar entry, read from its window: unowned, WS_EX_APPWINDOW and no "
               "WS_EX_TOOLWINDOW, titled \"Veskora\"",
               [&] { ExpectTaskBarEntry(window); });
    report.Run("its task-bar entry's icons: both answered by WM_GETICON",
               [&] { ExpectIconsAnswered(window); });
    report.Run("its window covers the primary monitor's rcMonitor exactly",
               [&] { ExpectCoversMonitor(window, monitor); });
    report.Run("its window lies above the task bar (Shell_TrayWnd) in z-order",
               [&] { ExpectAboveTaskBar(window); });
    report.Run("screen 0, read back from the screen DC, is exact pixel for pixel",
               [&] { WaitForScreen(0, monitor, StartBound); });
    report.Run("right double clicks (SendInput) step two screens, a click one: screen 7 is exact",
               [&] { StepTo(position, 7, monitor); });
    report.Run("on to screen 14 the same way: exact, its black grid included",
               [&] { StepTo(position, 14, monitor); });
    report.Run("a right double click on 14 stays there, a left one steps back to 12", [&] {
        DoubleClick(position, true, monitor);
        DoubleClick(position, false, monitor);
    });
    report.Run("a plain Tab leaves it open on the same screen",
               [&] { ExpectTabStaysOpen(veskora, position, monitor); });
    report.Run("Esc closes it with status 0", [&] { ExpectKeyCloses(veskora, VK_ESCAPE); });
}

void ConsoleRun(TReport& report, const std::wstring& exe, const RECT& monitor,
                const TOwnWindow* own) {
    std::optional<TVeskora> started;
    HWND window = nullptr;
    report.Run("started from a console (CreateProcess) by the foreground program: its window is "
               "the foreground window, topmost",
               [&] {
                   started.emplace(exe, TStart::FromConsole);
                   window = started->WaitForWindow(StartBound);
                   ExpectForegroundAndTopmost(*started, window);
               });
    if (window == nullptr) {
        return;
    }
    const TVeskora& veskora = *started;
    report.Run("from the console too it covers the primary monitor and shows screen 0", [&] {
        ExpectCoversMonitor(window, monitor);
        WaitForScreen(0, monitor, StartBound);
    });
    report.Run("another window put in front and clicked: Veskora is no longer topmost over it",
               [&] {
                   Expect(own != nullptr, "the driver has no window of its own");
                   ExpectClickInFrontStepsBehind(*own, window);
               });
    report.Run("a click on Veskora then brings it back: the foreground window, topmost",
               [&] { ExpectFirstClickActivates(veskora, window, monitor); });
    report.Run("log-off (WM_QUERYENDSESSION, WM_ENDSESSION) ends it with status 0 from inside",
               [&] { ExpectLogOffEndsWithZero(veskora); });
}

} // namespace

int main() {
    BecomeDpiAware();
    const TArguments arguments = Arguments();
    const std::wstring& exe = arguments.Program;
    RECT monitor{};
    try {
        monitor = PrimaryMonitor();
    } catch (const std::exception& e) {
        std::printf("FAIL  set-up: %s\n", e.what());
        return 1;
    }
    std::printf("veskora-windows-driver: primary monitor %ldx%ld at (%ld, %ld)\n",
                monitor.right - monitor.left, monitor.bottom - monitor.top, monitor.left,
                monitor.top);
    TReport report;
    report.Run("veskora.exe holds its icon at 16, 20, 24, 32, 40, 48, 64 and 256 pixels",
               [&] { ExpectIconSizes(exe); });
    std::optional<TOwnWindow> own;
    try {
        own.emplace(monitor);
    } catch (const std::exception& e) {
        std::printf("FAIL  set-up: %s\n", e.what());
    }
    const TOwnWindow* ownWindow = own ? &*own : nullptr;
    ClickOwnWindow(report, ownWindow, "before the start as Explorer starts it");
    ExplorerRun(report, exe, monitor);
    ClickOwnWindow(report, ownWindow, "before the start from a console");
    ConsoleRun(report, exe, monitor, ownWindow);
    std::printf("%d failed, %d not checked\n", report.Failures(), report.NotChecked());
    const bool failed =
        report.Failures() > 0 || !own || (arguments.AllChecked && report.NotChecked() > 0);
    return failed ? 1 : 0;
}
