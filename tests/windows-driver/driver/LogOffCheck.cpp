#include "Checks.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <array>
#include <string_view>
#include <vector>

namespace driver {

namespace {

constexpr UINT AnswerBound = 5000; // ms for each window to answer, as Windows waits too

// The windows the program made itself: every GUI thread also owns Windows' own input-method
// windows, whose procedure is not the program's.
std::vector<HWND> ProgramWindows(const TVeskora& veskora) {
    std::vector<HWND> own;
    for (HWND window : veskora.TopLevelWindows()) {
        std::array<wchar_t, 64> name{};
        GetClassNameW(window, name.data(), static_cast<int>(name.size()));
        const std::wstring_view type(name.data());
        if (type != L"IME" && type != L"MSCTFIME UI") {
            own.push_back(window);
        }
    }
    return own;
}

} // namespace

void EndSessionAsWindowsDoes(const TVeskora& veskora) {
    const auto windows = ProgramWindows(veskora);
    kit::Expect(!windows.empty(), "no top-level window of its own to ask");
    // Windows asks every top-level window first, and ends the session only when all agree.
    for (HWND window : windows) {
        DWORD_PTR answer = 0;
        const LRESULT answered =
            SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                AnswerBound, &answer);
        kit::Expect(answered != 0,
                    "no answer to WM_QUERYENDSESSION from its " + DescribeWindow(window));
        kit::Expect(answer != 0, "its " + DescribeWindow(window) + " refused to end the session");
    }
    kit::Expect(veskora.Running(), "it ended on WM_QUERYENDSESSION, before the session ended");
    // Then it tells the first of its own that the session ends. Once a WM_ENDSESSION has returned,
    // Windows may end the process at any moment with a status of its own: a status of 0 has to be
    // set from inside the handler, which therefore never returns.
    DWORD_PTR ignored = 0;
    const LRESULT returned =
        SendMessageTimeoutW(windows.front(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                            SMTO_ABORTIFHUNG, AnswerBound, &ignored);
    kit::Expect(returned == 0, "WM_ENDSESSION returned from its " +
                                   DescribeWindow(windows.front()) +
                                   ": Windows may end it from then on with a status of its own");
}

} // namespace driver
