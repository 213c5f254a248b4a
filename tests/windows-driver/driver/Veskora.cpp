/*
 * Starts the program in one of two ways and holds its process handle for as long as the object
 * lives. The process id taken from that handle is what links top-level windows to this run, and
 * the handle itself tells whether the program still runs and with what status it ended. Failures
 * to start or to show a window are thrown with a text saying what happened.
 */
#include "Veskora.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <array>
#include <shellapi.h>

namespace driver {

namespace {

std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
    // Otherwise the first call measures and the second converts.
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string LastError(const char* call) {
    return std::string(call) + " failed, error " + std::to_string(GetLastError());
}

// SEE_MASK_NOCLOSEPROCESS is what makes Windows hand back hProcess, which the caller must close.
// SEE_MASK_FLAG_NO_UI keeps an error box from holding up the run.
HANDLE StartAsExplorer(const std::wstring& exe) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = exe.c_str();
    info.nShow = SW_SHOWNORMAL;
    kit::Expect(ShellExecuteExW(&info) != FALSE && info.hProcess != nullptr,
                LastError("ShellExecuteExW"));
    return info.hProcess;
}

HANDLE StartFromConsole(const std::wstring& exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets a buffer of its own. The quotes
    // keep a path with spaces together as one argument.
    std::wstring command = L"\"" + exe + L"\"";
    kit::Expect(CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process) != FALSE,
                LastError("CreateProcessW"));
    CloseHandle(process.hThread);
    return process.hProcess;
}

struct TSearch {
    DWORD Id = 0;
    std::vector<HWND> Found;
};

BOOL CALLBACK Collect(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TSearch*>(search);
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    if (id == s->Id) {
        s->Found.push_back(window);
    }
    return TRUE;
}

long long Area(HWND window) {
    RECT r{};
    // If the call fails, the rectangle stays zero and so does the area, which WaitForWindow passes
    // over.
    GetWindowRect(window, &r);
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

} // namespace

// id_ is read from process_, so process_ has to be initialised first.
TVeskora::TVeskora(const std::wstring& exe, TStart how)
    : process_(how == TStart::AsExplorer ? StartAsExplorer(exe) : StartFromConsole(exe)),
      id_(GetProcessId(process_)) {}

// A program still running is killed, so that a failed check does not leave its window over the
// next one. TerminateProcess only begins the end, hence the bounded wait after it.
TVeskora::~TVeskora() {
    if (Running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool TVeskora::Running() const {
    // A timeout of 0 makes this a poll: WAIT_TIMEOUT means the process has not ended yet.
    return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> TVeskora::WaitForExit(std::chrono::milliseconds bound) const {
    if (WaitForSingleObject(process_, static_cast<DWORD>(bound.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    // The code is read only after the process has ended; before that Windows would report
    // STILL_ACTIVE (259).
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

std::vector<HWND> TVeskora::TopLevelWindows() const {
    TSearch search{id_, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND TVeskora::WaitForWindow(std::chrono::milliseconds bound) const {
    HWND best = nullptr;
    const bool shown = xharness::WaitUntil(
        [&] {
            // Chosen afresh on each poll, since a window seen earlier may be gone. The largest
            // visible window wins, and one of 1x1 pixel or less does not count.
            best = nullptr;
            for (HWND window : TopLevelWindows()) {
                if (IsWindowVisible(window) && Area(window) > 1 &&
                    (best == nullptr || Area(window) > Area(best))) {
                    best = window;
                }
            }
            // An ended process stops the wait early too, which is why Running() is checked before
            // shown below.
            return best != nullptr || !Running();
        },
        bound, Poll);
    kit::Expect(Running(), "veskora.exe ended before it showed a window");
    kit::Expect(shown,
                "veskora.exe showed no window within " + std::to_string(bound.count()) + " ms");
    return best;
}

std::string DescribeWindow(HWND window) {
    if (window == nullptr) {
        return "no window";
    }
    std::array<wchar_t, 128> name{};
    GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    // One character more than the length, for the terminating null; the resize then cuts the text
    // to what was copied. "Veskora" needs 8 and ends up as 7.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return "window of class \"" + Utf8(name.data()) + "\" titled \"" + Utf8(title) +
           "\" of process " + std::to_string(id);
}

} // namespace driver
