#include "forms/win32/Win32WindowSystem.h"

#include "forms/Exception.h"
#include "forms/win32/Cover.h"
#include "forms/win32/Foreground.h"
#include "forms/win32/PrimaryMonitor.h"
#include "forms/win32/Rects.h"
#include "forms/win32/TestBreaks.h"
#include "forms/win32/Utf16.h"

#include <algorithm>
#include <imm.h>

namespace forms::win32 {

namespace {

constexpr const wchar_t* FormClass = L"VeskoraForm";
constexpr const wchar_t* IconName = L"MAINICON";

[[nodiscard]] bool MinimizedCommand(WORD show) {
    return show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE ||
           show == SW_FORCEMINIMIZE;
}

// A program started from a shortcut set to run minimized.
[[nodiscard]] bool StartedMinimized() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && MinimizedCommand(startup.wShowWindow);
}

// The icon's image of the size Windows draws at this resolution (the .ico holds each size).
[[nodiscard]] HICON LoadIconSized(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, IconName, IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

void Register(HINSTANCE instance, WNDPROC proc, HICON icon, HICON smallIcon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Double clicks arrive as messages of their own, so each counts as a second press.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = nullptr; // erased in the form's colour, never in a class brush
    wc.lpszClassName = FormClass;
    if (RegisterClassExW(&wc) == 0) {
        throw EWindowSystemError("cannot register the window class");
    }
}

} // namespace

TWin32WindowSystem::TWin32WindowSystem()
    : instance_(GetModuleHandleW(nullptr)), startMinimized_(StartedMinimized()) {
    // No input method on this thread's windows: keys arrive as themselves rather than as
    // VK_PROCESSKEY (so a plain Tab stays a Tab), and no composition window opens over the
    // pattern. It has to come before the thread's first window.
    ImmDisableIME(GetCurrentThreadId());
    if constexpr (!BreakTaskBarEntry) {
        icon_ = LoadIconSized(instance_, SM_CXICON, SM_CYICON);
        smallIcon_ = LoadIconSized(instance_, SM_CXSMICON, SM_CYSMICON);
    }
    Register(instance_, FormProc, icon_, smallIcon_);
}

TWin32WindowSystem::~TWin32WindowSystem() {
    boxes_.clear();
    for (const auto& [handle, window] : windows_) {
        ::DestroyWindow(window.Hwnd);
    }
    windows_.clear();
    UnregisterClassW(FormClass, instance_);
    for (HICON icon : {icon_, smallIcon_}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

LRESULT CALLBACK TWin32WindowSystem::FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TWin32WindowSystem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->HandleOf(hwnd) == NoHandle) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->Translate(hwnd, message, wParam, lParam);
}

TWin32WindowSystem::TWindow* TWin32WindowSystem::Find(THandle window) {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

const TWin32WindowSystem::TWindow* TWin32WindowSystem::Find(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

THandle TWin32WindowSystem::HandleOf(HWND hwnd) const {
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [hwnd](const auto& entry) { return entry.second.Hwnd == hwnd; });
    return it != windows_.end() ? it->first : NoHandle;
}

bool TWin32WindowSystem::AnyFormShown() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& entry) {
        return IsWindowVisible(entry.second.Hwnd) != FALSE && IsIconic(entry.second.Hwnd) == FALSE;
    });
}

// The form carries the program's task-bar entry itself (an unowned window with
// WS_EX_APPWINDOW), titled with the application's title, rather than a hidden owner window as
// the class library has it: the entry's thumbnail and the Alt+Tab tile are pictures of the
// entry's own window, so they show the pattern, and the shell's full-screen rule judges the
// foreground window, which is then this very window covering its monitor. That rule puts the
// task bar below it while it is active, and being topmost while active (Foreground.h) does so
// whatever the shell decides, so ITaskbarList2::MarkFullscreenWindow, which needs COM on this
// thread and a running shell, would add nothing. The system menu and minimize box are for the
// entry's menu and its minimize on click; without a caption nothing of them is drawn.
THandle TWin32WindowSystem::CreateWindow(const TWindowParams& params) {
    const TRect bounds = params.Maximized ? PrimaryMonitor() : params.Bounds;
    const std::wstring title = BreakTaskBarEntry ? std::wstring() : Utf16Of(params.Title);
    HWND hwnd = CreateWindowExW(
        BreakTaskBarEntry ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW, FormClass, title.c_str(),
        WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, bounds.Left, bounds.Top,
        bounds.Width(), bounds.Height(), nullptr, nullptr, instance_, this);
    if (hwnd == nullptr) {
        throw EWindowSystemError("cannot create a window");
    }
    const THandle handle = next_++;
    TWindow& window = windows_[handle];
    window.Hwnd = hwnd;
    window.Background = params.Background;
    window.Maximized = params.Maximized;
    return handle;
}

void TWin32WindowSystem::DestroyWindow(THandle window) {
    if (const TWindow* w = Find(window)) {
        ::DestroyWindow(w->Hwnd);
        windows_.erase(window);
        awake_.Follow(AnyFormShown());
        queue_.Forget(window);
    }
}

// A program started minimized shows its first form as its minimized entry: it appears when
// the user restores it, covering the monitor like on a normal start.
void TWin32WindowSystem::ShowWindow(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    const bool minimized = startMinimized_;
    startMinimized_ = false;
    if (IsIconic(w->Hwnd) != FALSE) {
        return;
    }
    if (w->Maximized) {
        CoverPrimaryMonitor(w->Hwnd); // the primary monitor may have changed since it was made
    }
    if (minimized) {
        ::ShowWindow(w->Hwnd, SW_SHOWMINNOACTIVE);
        return;
    }
    BringToFront(w->Hwnd);
}

void TWin32WindowSystem::HideWindow(THandle window) {
    if (const TWindow* w = Find(window)) {
        ::ShowWindow(w->Hwnd, SW_HIDE);
    }
}

TSize TWin32WindowSystem::ClientSize(THandle window) const {
    const TWindow* w = Find(window);
    RECT r{};
    if (w == nullptr || GetClientRect(w->Hwnd, &r) == FALSE) {
        return {};
    }
    return {r.right - r.left, r.bottom - r.top};
}

void TWin32WindowSystem::SetBackground(THandle window, TColor rgb) {
    if (TWindow* w = Find(window)) {
        w->LastPaint.Current = w->LastPaint.Current && w->Background == rgb;
        w->Background = rgb;
    }
}

// Windows erases and sends WM_PAINT once nothing else is waiting, which the loop turns into
// the Paint event: invalidations made back to back show as one repaint.
void TWin32WindowSystem::Erase(THandle window, const TRect& area) {
    if (TWindow* w = Find(window)) {
        w->LastPaint.Current = false;
        const RECT r = WinRectOf(area);
        InvalidateRect(w->Hwnd, &r, TRUE);
    }
}

TRasterTarget& TWin32WindowSystem::BeginPaint(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr || painting_ != nullptr) {
        target_.Bind(nullptr, {});
        return target_;
    }
    painting_ = w->Hwnd;
    HDC dc = ::BeginPaint(painting_, &paint_); // erases first, through WM_ERASEBKGND
    w->LastPaint = {};
    w->LastPaint.Size = ClientSize(window);
    target_.Bind(dc, w->LastPaint.Size, &w->LastPaint);
    return target_;
}

void TWin32WindowSystem::EndPaint(THandle window) {
    target_.Bind(nullptr, {});
    if (painting_ != nullptr) {
        ::EndPaint(painting_, &paint_);
        if (TWindow* w = Find(window); w != nullptr && w->Hwnd == painting_) {
            w->LastPaint.Current = true;
        }
        painting_ = nullptr;
    }
}

void TWin32WindowSystem::PaintFromOtherLoop(TWindow& window) {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(window.Hwnd, &ps); // erases, through WM_ERASEBKGND
    const TPaintRecord& last = window.LastPaint;
    RECT client{};
    GetClientRect(window.Hwnd, &client);
    if (last.Current &&
        last.Size == TSize{client.right - client.left, client.bottom - client.top}) {
        Replay(dc, last);
    } else {
        window.RepaintDue = true;
    }
    ::EndPaint(window.Hwnd, &ps);
}

void TWin32WindowSystem::ReleaseCapture() {
    ::ReleaseCapture();
}

// One message from the queue. The thread's own messages go straight to the translation; a
// window's are dispatched, and the translation knows a form's WM_PAINT from this loop by
// loopPaint_ (one from another loop is dispatched). No TranslateMessage: characters are not wanted,
// and without them Alt+letter neither beeps nor opens a menu.
bool TWin32WindowSystem::PumpOne() {
    for (auto& [handle, window] : windows_) {
        if (window.RepaintDue) {
            window.RepaintDue = false;
            InvalidateRect(window.Hwnd, nullptr, TRUE);
        }
    }
    MSG msg{};
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) == FALSE) {
        return false;
    }
    // A form's WM_PAINT is not dispatched either: DispatchMessage would erase the form once
    // more after it (for a window procedure that did not paint), a whole-monitor fill.
    if (msg.hwnd == nullptr || (msg.message == WM_PAINT && HandleOf(msg.hwnd) != NoHandle)) {
        loopPaint_ = msg.hwnd;
        Translate(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        loopPaint_ = nullptr;
        return true;
    }
    DispatchMessageW(&msg);
    return true;
}

std::optional<TEvent> TWin32WindowSystem::PollEvent() {
    while (queue_.Empty() && PumpOne()) {
    }
    return queue_.Take();
}

TEvent TWin32WindowSystem::WaitEvent() {
    for (;;) {
        if (auto event = PollEvent()) {
            return *event;
        }
        if (WaitMessage() == FALSE) {
            throw EWindowSystemError("cannot wait for window messages");
        }
    }
}

// The box's own loop runs on its thread; this one goes on, with the form disabled, so that
// it takes no press and still repaints when uncovered.
THandle TWin32WindowSystem::OpenErrorBox(THandle owner, const std::string& caption,
                                         const std::string& text) {
    const TWindow* form = Find(owner);
    HWND disabled = form != nullptr ? form->Hwnd : nullptr;
    // Owned by the form it reports on, so that it stays above that window even where a
    // window manager keeps a fullscreen window above every dialog but its own (Wine's
    // windows under openbox); before anything is shown it has a task-bar entry of its own.
    HWND boxOwner = disabled != nullptr && IsWindowVisible(disabled) != FALSE ? disabled : nullptr;
    const THandle box = next_++;
    auto thread = std::make_unique<TErrorBoxThread>(boxOwner, Utf16Of(caption), Utf16Of(text),
                                                    BoxDoneMessage, WPARAM{box});
    if (!thread->Started()) {
        return NoHandle;
    }
    if (disabled != nullptr) {
        EnableWindow(disabled, FALSE);
    }
    boxes_[box] = {std::move(thread), disabled};
    return box;
}

void TWin32WindowSystem::CloseErrorBox(THandle box) {
    const auto it = boxes_.find(box);
    if (it == boxes_.end()) {
        return;
    }
    HWND disabled = it->second.Disabled;
    boxes_.erase(it); // closes the box if it is still up
    if (disabled != nullptr) {
        EnableWindow(disabled, TRUE);
        if (IsWindowVisible(disabled) != FALSE && IsIconic(disabled) == FALSE) {
            SetForegroundWindow(disabled);
        }
    }
}

} // namespace forms::win32
