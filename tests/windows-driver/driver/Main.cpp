// Proves on Windows itself, through Win32 alone, what a user of veskora.exe relies on: started
// as Explorer starts it and from a console, it takes the foreground, covers the primary monitor
// above the task bar and shows screen 0 exact; then the kit's table of checks every platform
// runs (tests/e2e/kit), on the Windows back-end (WinBackend.h): the screens, the buttons, Tab,
// a closing key, minimize and restore, the close, log-off. The kit's check table reports;
// NOT CHECKED where this Windows cannot show the fact. Exit status 1 when any check failed.
//   veskora-windows-driver.exe [PATH\veskora.exe]   (default: veskora.exe beside the driver)
#include "Checks.h"
#include "Screen.h"
#include "WinBackend.h"
#include "kit/CheckTable.h"
#include "kit/CommonChecks.h"
#include "kit/Run.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <shellapi.h>
#include <span>
#include <string>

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

std::wstring ProgramPath() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring path;
    if (args != nullptr && count >= 2) {
        path = std::span(args, static_cast<std::size_t>(count))[1];
    } else {
        std::wstring self(MAX_PATH, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
        path = self.substr(0, self.find_last_of(L"\\/") + 1) + L"veskora.exe";
    }
    LocalFree(args);
    return path;
}

// What only Windows shows, on one start as Explorer starts it: the foreground, the monitor
// covered, the task bar below, screen 0 exact.
void AddExplorerChecks(kit::CheckTable& table, const std::wstring& exe, const RECT& monitor) {
    std::optional<kit::Run> run;
    TWinDriver* driver = nullptr;
    table.Run("started as Explorer starts it (ShellExecuteEx): its window is the foreground "
              "window",
              [&] {
                  auto started = std::make_unique<TWinDriver>(exe, TStart::AsExplorer, monitor);
                  driver = started.get();
                  run.emplace(std::move(started));
                  ExpectForeground(driver->Veskora(), driver->Window());
              });
    if (driver == nullptr) {
        return; // nothing below can be seen without its window
    }
    table.Run("its window covers the primary monitor's rcMonitor exactly",
              [&] { ExpectCoversMonitor(driver->Window(), monitor); });
    table.Run("its window lies above the task bar (Shell_TrayWnd) in z-order",
              [&] { ExpectAboveTaskBar(driver->Window()); });
    table.Run("screen 0, read back from the screen DC, is exact pixel for pixel",
              [&] { (void)run->ExpectPattern(); });
}

void AddConsoleChecks(kit::CheckTable& table, const std::wstring& exe, const RECT& monitor) {
    table.Run("started from a console (CreateProcess): the foreground window, the primary "
              "monitor covered, screen 0 exact",
              [&] {
                  auto started = std::make_unique<TWinDriver>(exe, TStart::FromConsole, monitor);
                  TWinDriver& driver = *started;
                  kit::Run run(std::move(started));
                  ExpectForeground(driver.Veskora(), driver.Window());
                  ExpectCoversMonitor(driver.Window(), monitor);
                  (void)run.ExpectPattern();
                  driver.EndSession();
                  run.ExpectEnd(0, "log-off");
              });
}

} // namespace

int main() {
    BecomeDpiAware();
    const std::wstring exe = ProgramPath();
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
    // The kit's table, as on every other platform (every closing key runs on the wine suites);
    // first, so that the first frame's screen from before is the desktop with nothing of ours
    // on it.
    TWinBackend windows(exe, monitor);
    kit::AddCommonChecks(table, windows, kit::KeyRuns::First);
    AddExplorerChecks(table, exe, monitor);
    AddConsoleChecks(table, exe, monitor);
    table.Print();
    return table.AllPassed() ? 0 : 1;
}
