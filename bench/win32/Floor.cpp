// The floor a Win32 program can reach: one pop-up window over the primary monitor whose
// background brush the system paints, swapped between blue and red on every button press;
// a key ends it. Nothing else, so that what it costs is Windows' (here Wine's) share of every
// figure Veskora is measured by.
#include <windows.h>

namespace {

HBRUSH Brushes[2] = {};
unsigned Shown = 0;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        Shown ^= 1U;
        SetClassLongPtrW(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(Brushes[Shown]));
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command*/, int /*show*/) {
    Brushes[0] = CreateSolidBrush(RGB(0, 0, 255));
    Brushes[1] = CreateSolidBrush(RGB(255, 0, 0));
    WNDCLASSW type{};
    type.style = CS_DBLCLKS;
    type.lpfnWndProc = FloorProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    type.hbrBackground = Brushes[0];
    type.lpszClassName = L"VeskoraFloor";
    RegisterClassW(&type);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcMonitor;
    HWND window = CreateWindowExW(0, type.lpszClassName, L"Floor", WS_POPUP | WS_VISIBLE, area.left,
                                  area.top, area.right - area.left, area.bottom - area.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
