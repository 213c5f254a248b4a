/*
 * Keeps a window alive on a thread of its own, so that it answers messages while the driver's main
 * thread is busy or waiting. The constructor starts that thread and waits for the window handle to
 * be handed back through an atomic; the destructor posts a close and joins. The other methods act
 * on the handle from the caller's thread.
 */
#include "OwnWindow.h"

#include "Input.h"
#include "Veskora.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <atomic>

namespace driver {

namespace {

constexpr wchar_t ClassName[] = L"VeskoraDriverWindow";

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // Ends the message loop of the window's thread, which the destructor's join waits for.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

TOwnWindow::TOwnWindow(const RECT& monitor) {
    std::atomic<HWND> made{nullptr};
    std::atomic<bool> failed{false};
    // The window is created inside the thread because its messages go to the queue of the thread
    // that made it. The two flags are captured by reference and live only as long as the
    // constructor; monitor is copied.
    thread_ = std::thread([&made, &failed, monitor] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = ClassName;
        RegisterClassExW(&wc);
        HWND hwnd = CreateWindowExW(0, ClassName, L"veskora-windows-driver", WS_OVERLAPPEDWINDOW,
                                    monitor.left + 40, monitor.top + 40, 320, 200, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        if (hwnd == nullptr) {
            failed = true;
            return;
        }
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // Published after ShowWindow, so the constructor does not go on with a window that has yet
        // to be shown.
        made = hwnd;
        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageW(&msg);
        }
    });
    (void)xharness::WaitUntil([&] { return made.load() != nullptr || failed.load(); },
                              kit::StateBound, Poll);
    hwnd_ = made.load();
    if (hwnd_ == nullptr) {
        thread_.join();
        throw kit::CheckFailure("the driver cannot make a window of its own");
    }
}

TOwnWindow::~TOwnWindow() {
    // Posted, as only the thread that made a window may destroy it: DefWindowProcW answers
    // WM_CLOSE by destroying the window there, and WM_DESTROY then ends the loop.
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
}

POINT TOwnWindow::Middle() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void TOwnWindow::PutOnTop() const {
    // The zeros for place and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TOwnWindow::ClickToFront() const {
    Click(Middle(), TButton::Left, 1);
    const bool front =
        xharness::WaitUntil([&] { return GetForegroundWindow() == hwnd_; }, kit::StateBound, Poll);
    kit::Expect(front, "after a click on the driver's window the foreground window is the " +
                           DescribeWindow(GetForegroundWindow()));
    // Topmost only for the click: Veskora started next must be able to come above it.
    SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace driver
