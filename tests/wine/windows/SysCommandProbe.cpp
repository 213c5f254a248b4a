// Sends the window titled "Veskora" the commands Windows sends the foreground window when the
// screen saver is due and when the monitor is to sleep, then a WM_NULL that its procedure hands
// on to the default one (so a log of what reaches the default shows that log works). Prints
// the window's handle as Wine's log writes it. Exit status 0 once all were answered, 2 when
// there is no such window, 3 when one was not answered.
#include <cstdio>
#include <windows.h>

namespace {

bool Answered(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    constexpr UINT Bound = 10000;
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, Bound, &result) !=
           0;
}

} // namespace

int main() {
    HWND window = FindWindowW(nullptr, L"Veskora");
    if (window == nullptr) {
        return 2;
    }
    std::printf("%p\n", static_cast<void*>(window));
    std::fflush(stdout);
    constexpr LPARAM Off = 2;
    const bool answered = Answered(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0) &&
                          Answered(window, WM_SYSCOMMAND, SC_MONITORPOWER, Off) &&
                          Answered(window, WM_NULL, 0, 0);
    return answered ? 0 : 3;
}
