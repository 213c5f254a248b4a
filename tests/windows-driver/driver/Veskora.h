#pragma once

#include "Win32.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// How often a wait of the driver's looks again.
inline constexpr std::chrono::milliseconds Poll{20};

// How a user starts it: from Explorer (a double click, the Start menu: ShellExecuteEx), or by
// typing its name in a console (CreateProcess, the console's own process the parent).
enum class TStart { AsExplorer, FromConsole };

// One run of veskora.exe and its windows as Win32 sees them. Ended by TerminateProcess if it
// still runs when the object goes.
class TVeskora {
  public:
    TVeskora(const std::wstring& exe, TStart how);
    TVeskora(const TVeskora&) = delete;
    TVeskora& operator=(const TVeskora&) = delete;
    ~TVeskora();

    [[nodiscard]] bool Running() const;
    // The exit status once it has ended within bound.
    [[nodiscard]] std::optional<DWORD> WaitForExit(std::chrono::milliseconds bound) const;
    // Its top-level windows, shown or not.
    [[nodiscard]] std::vector<HWND> TopLevelWindows() const;
    // The shown top-level window of the largest area: the test window; throws after bound.
    [[nodiscard]] HWND WaitForWindow(std::chrono::milliseconds bound) const;
    [[nodiscard]] DWORD ProcessId() const { return id_; }

  private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// Which window it is, for messages: class, title and process.
[[nodiscard]] std::string DescribeWindow(HWND window);

} // namespace driver
