// Opens Veskora's window menu as the task bar's entry does (WM_POPUPSYSTEMMENU), so that a loop
// not Veskora's (the menu's) runs its messages, forces a repaint of the window while the menu
// is up, waits until that repaint is done, and prints the menu's rectangle in screen
// coordinates: "left top right bottom". The menu is left open. Status 1 when there is no
// window, no menu or no repaint.
#include <cstdio>
#include <windows.h>

namespace {

constexpr UINT PopupSystemMenu = 0x0313; // WM_POPUPSYSTEMMENU, what the task bar posts

BOOL CALLBACK FindMenu(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && lstrcmpW(name, L"#32768") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main() {
    HWND form = FindWindowW(L"VeskoraForm", nullptr);
    if (form == nullptr) {
        std::printf("no Veskora window\n");
        return 1;
    }
    RECT screen{};
    GetWindowRect(form, &screen);
    // In the bottom right corner, as far as it can go: the rest of the window stays bare.
    PostMessageW(form, PopupSystemMenu, 0, MAKELPARAM(screen.right - 1, screen.bottom - 1));
    HWND menu = nullptr;
    for (int i = 0; i < 200 && menu == nullptr; ++i) {
        EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&menu));
        Sleep(50);
    }
    if (menu == nullptr) {
        std::printf("no menu opened\n");
        return 1;
    }
    RECT r{};
    GetWindowRect(menu, &r);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    // Until the menu's loop has handled the WM_PAINT: the window is valid again.
    bool painted = false;
    for (int i = 0; i < 200 && !painted; ++i) {
        Sleep(50);
        painted = GetUpdateRect(form, nullptr, FALSE) == FALSE;
    }
    if (!painted) {
        std::printf("the window was never repainted\n");
        return 1;
    }
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}
