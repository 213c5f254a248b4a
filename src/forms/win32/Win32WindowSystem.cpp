#include "forms/win32/Win32WindowSystem.h"

#include "forms/Exception.h"
#include "forms/win32/InputState.h"
#include "forms/win32/PrimaryMonitor.h"
#include "forms/win32/Utf16.h"

#include <algorithm>

namespace forms::win32 {

namespace {

constexpr const wchar_t* ApplicationClass = L"VeskoraApplication";
constexpr const wchar_t* FormClass = L"VeskoraForm";
constexpr const wchar_t* IconName = L"MAINICON";
// Posted to the application window when it is activated: activation goes on to the form.
constexpr UINT ActivateFormMessage = WM_APP + 1;
// Posted to this thread by an error box's thread when the user has dismissed the box.
constexpr UINT BoxDoneMessage = WM_APP + 2;

[[nodiscard]] TRect RectOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

[[nodiscard]] TPoint PointOf(LPARAM lParam) {
    // Signed: a press captured outside the window has negative coordinates.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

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

template <class T> [[nodiscard]] T* OwnerOf(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Register(HINSTANCE instance, const wchar_t* name, WNDPROC proc, UINT style, HICON icon,
              HICON smallIcon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = nullptr; // erased in the form's colour, never in a class brush
    wc.lpszClassName = name;
    if (RegisterClassExW(&wc) == 0) {
        throw EWindowSystemError("cannot register the window classes");
    }
}

} // namespace

TWin32WindowSystem::TWin32WindowSystem()
    : instance_(GetModuleHandleW(nullptr)), startMinimized_(StartedMinimized()) {
    icon_ = LoadIconW(instance_, IconName);
    smallIcon_ = static_cast<HICON>(LoadImageW(instance_, IconName, IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    Register(instance_, ApplicationClass, ApplicationProc, 0, icon_, smallIcon_);
    // Double clicks arrive as messages of their own, so each counts as a second press.
    Register(instance_, FormClass, FormProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, icon_,
             smallIcon_);
}

TWin32WindowSystem::~TWin32WindowSystem() {
    boxes_.clear();
    for (const auto& [handle, window] : windows_) {
        ::DestroyWindow(window.Hwnd);
    }
    windows_.clear();
    if (application_ != nullptr) {
        ::DestroyWindow(application_);
    }
    UnregisterClassW(FormClass, instance_);
    UnregisterClassW(ApplicationClass, instance_);
}

LRESULT CALLBACK TWin32WindowSystem::ApplicationProc(HWND hwnd, UINT message, WPARAM wParam,
                                                     LPARAM lParam) {
    auto* self = OwnerOf<TWin32WindowSystem>(hwnd, message, lParam);
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->OnApplicationMessage(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TWin32WindowSystem::FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* self = OwnerOf<TWin32WindowSystem>(hwnd, message, lParam);
    const THandle handle = self != nullptr ? self->HandleOf(hwnd) : NoHandle;
    TWindow* window = handle != NoHandle ? self->Find(handle) : nullptr;
    if (window == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->OnFormMessage(handle, *window, message, wParam, lParam);
}

// WM_QUERYENDSESSION may go on; a session that really ends ends the message loop.
bool TWin32WindowSystem::OnSessionMessage(UINT message, WPARAM wParam, LRESULT& result) {
    if (message == WM_QUERYENDSESSION) {
        result = TRUE;
        return true;
    }
    if (message == WM_ENDSESSION) {
        if (wParam != FALSE) {
            pending_.push_back(TEvent::EndSession());
        }
        result = 0;
        return true;
    }
    return false;
}

LRESULT TWin32WindowSystem::OnApplicationMessage(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    LRESULT result = 0;
    if (OnSessionMessage(message, wParam, result)) {
        return result;
    }
    switch (message) {
    case WM_CLOSE: // Close on the task-bar entry
        pending_.push_back(TEvent::Close(NoHandle));
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0U) {
        case SC_KEYMENU:
        case SC_MAXIMIZE:
        case SC_MOVE:
        case SC_SIZE:
            return 0; // the window has no size and no menu to show
        default:
            break;
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            for (const auto& [handle, window] : windows_) {
                if (IsWindowVisible(window.Hwnd) != FALSE && IsIconic(window.Hwnd) == FALSE) {
                    ::ShowWindow(window.Hwnd, SW_SHOWMINNOACTIVE);
                }
            }
        } else if (wParam == SIZE_RESTORED) {
            RestoreForms();
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            PostMessageW(hwnd, ActivateFormMessage, 0, 0);
        }
        return 0;
    case ActivateFormMessage:
        // On to the form, or to the error box it is disabled for, so that keys reach it.
        for (const auto& [handle, window] : windows_) {
            if (IsWindowVisible(window.Hwnd) != FALSE && IsIconic(window.Hwnd) == FALSE &&
                GetActiveWindow() == hwnd) {
                HWND target = IsWindowEnabled(window.Hwnd) != FALSE
                                  ? window.Hwnd
                                  : GetLastActivePopup(window.Hwnd);
                SetForegroundWindow(target);
                break;
            }
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TWin32WindowSystem::OnFormMessage(THandle handle, TWindow& window, UINT message,
                                          WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window.Hwnd;
    LRESULT result = 0;
    if (OnSessionMessage(message, wParam, result)) {
        return result;
    }
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area{};
        auto* dc = reinterpret_cast<HDC>(wParam);
        if (GetClipBox(dc, &area) != ERROR) {
            FillSolid(dc, window.Background, area);
        }
        return TRUE;
    }
    case WM_PAINT: { // only from a loop not ours (none is run): erased, and no more
        PAINTSTRUCT ps{};
        ::BeginPaint(hwnd, &ps);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The capture lets the release reach this window wherever the pointer goes.
        SetCapture(hwnd);
        OnButton(handle, mbLeft, message == WM_LBUTTONDBLCLK, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            ::ReleaseCapture();
        }
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnButton(handle, mbRight, message == WM_RBUTTONDBLCLK, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        OnButton(handle, mbMiddle, message == WM_MBUTTONDBLCLK, wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        return 0; // releasing the right button shows no menu
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        pending_.push_back(TEvent::KeyDown(handle, static_cast<Word>(wParam), KeyShiftState()));
        if (message == WM_SYSKEYDOWN) {
            break; // Alt+F4 still becomes SC_CLOSE
        }
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: // the default would open the (absent) window menu on Alt's release
    case WM_CHAR:
    case WM_SYSCHAR: // the default beeps for Alt+letter with no menu
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return 0;
    case WM_HELP:
        return TRUE; // F1 shows no help
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0U) == SC_KEYMENU) {
            return 0;
        }
        break;
    case WM_CLOSE:
        pending_.push_back(TEvent::Close(handle));
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        // Still the whole primary monitor, whatever Windows suggests for the new mode; the
        // class's redraw styles then repaint it whole at its new size.
        if (window.Maximized) {
            Cover(window);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void TWin32WindowSystem::OnButton(THandle handle, TMouseButton button, bool twice, WPARAM wParam,
                                  LPARAM lParam) {
    pending_.push_back(
        TEvent::MouseDown(handle, button, MouseShiftState(wParam, twice), PointOf(lParam)));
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

// The class library's application window: no size, so nothing of it is seen but its
// task-bar entry with the title and the icon.
void TWin32WindowSystem::CreateApplicationWindow(const TWindowParams& params) {
    const TRect monitor = PrimaryMonitor();
    const std::wstring title = Utf16Of(params.Title);
    application_ =
        CreateWindowExW(0, ApplicationClass, title.c_str(),
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                        monitor.Left + monitor.Width() / 2, monitor.Top + monitor.Height() / 2, 0,
                        0, nullptr, nullptr, instance_, this);
    if (application_ == nullptr) {
        throw EWindowSystemError("cannot create the application window");
    }
}

THandle TWin32WindowSystem::CreateWindow(const TWindowParams& params) {
    if (application_ == nullptr) {
        CreateApplicationWindow(params);
    }
    const TRect bounds = params.Maximized ? PrimaryMonitor() : params.Bounds;
    const std::wstring title = Utf16Of(params.Title);
    // A pop-up without frame, caption or system menu, owned by the application window, so
    // that it has no task-bar entry of its own; not topmost.
    HWND hwnd = CreateWindowExW(0, FormClass, title.c_str(), WS_POPUP | WS_CLIPSIBLINGS,
                                bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                                application_, nullptr, instance_, this);
    if (hwnd == nullptr) {
        throw EWindowSystemError("cannot create a window");
    }
    const THandle handle = next_++;
    windows_[handle] = {hwnd, params.Background, params.Maximized, false};
    return handle;
}

void TWin32WindowSystem::DestroyWindow(THandle window) {
    if (const TWindow* w = Find(window)) {
        ::DestroyWindow(w->Hwnd);
        windows_.erase(window);
    }
}

void TWin32WindowSystem::Cover(const TWindow& window) const {
    const TRect monitor = PrimaryMonitor();
    SetWindowPos(window.Hwnd, nullptr, monitor.Left, monitor.Top, monitor.Width(), monitor.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32WindowSystem::ShowApplicationWindow() {
    if (applicationShown_) {
        return;
    }
    applicationShown_ = true;
    ::ShowWindow(application_, startMinimized_ ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
}

void TWin32WindowSystem::ShowForm(TWindow& window) {
    if (window.Maximized) {
        Cover(window); // the primary monitor may have changed since the window was made
    }
    ::ShowWindow(window.Hwnd, SW_SHOW);
    SetForegroundWindow(window.Hwnd);
}

// The task-bar entry restored the program: its forms come back as they were, and one first
// shown while it was minimized appears now, covering the monitor like on a normal start.
void TWin32WindowSystem::RestoreForms() {
    for (auto& [handle, window] : windows_) {
        if (window.ShowOnRestore) {
            window.ShowOnRestore = false;
            ShowForm(window);
        } else if (IsIconic(window.Hwnd) != FALSE) {
            ::ShowWindow(window.Hwnd, SW_RESTORE);
        }
    }
}

void TWin32WindowSystem::ShowWindow(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    ShowApplicationWindow();
    if (IsIconic(application_) != FALSE) {
        w->ShowOnRestore = true;
        return;
    }
    ShowForm(*w);
}

void TWin32WindowSystem::HideWindow(THandle window) {
    if (TWindow* w = Find(window)) {
        w->ShowOnRestore = false;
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
        w->Background = rgb;
    }
}

// Windows erases and sends WM_PAINT once nothing else is waiting, which the loop turns into
// the Paint event: invalidations made back to back show as one repaint.
void TWin32WindowSystem::Erase(THandle window, const TRect& area) {
    if (const TWindow* w = Find(window)) {
        const RECT r{area.Left, area.Top, area.Right, area.Bottom};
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
    target_.Bind(dc, ClientSize(window));
    return target_;
}

void TWin32WindowSystem::EndPaint(THandle /*window*/) {
    target_.Bind(nullptr, {});
    if (painting_ != nullptr) {
        ::EndPaint(painting_, &paint_);
        painting_ = nullptr;
    }
}

void TWin32WindowSystem::ReleaseCapture() {
    ::ReleaseCapture();
}

// One message from the queue. WM_PAINT for a form becomes a Paint event instead of being
// dispatched: the form then paints between BeginPaint and EndPaint. No TranslateMessage:
// characters are not wanted, and without them Alt+letter neither beeps nor opens a menu.
bool TWin32WindowSystem::PumpOne() {
    MSG msg{};
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) == FALSE) {
        return false;
    }
    if (msg.hwnd == nullptr && msg.message == BoxDoneMessage) {
        pending_.push_back(TEvent::BoxDismissed(static_cast<THandle>(msg.wParam)));
        return true;
    }
    if (msg.message == WM_QUIT) {
        pending_.push_back(TEvent::EndSession());
        return true;
    }
    if (msg.message == WM_PAINT) {
        if (const THandle handle = HandleOf(msg.hwnd); handle != NoHandle) {
            RECT area{};
            GetUpdateRect(msg.hwnd, &area, FALSE);
            pending_.push_back(TEvent::Paint(handle, RectOf(area)));
            return true;
        }
    }
    DispatchMessageW(&msg);
    return true;
}

TEvent TWin32WindowSystem::Take() {
    TEvent event = pending_.front();
    pending_.pop_front();
    return event;
}

std::optional<TEvent> TWin32WindowSystem::PollEvent() {
    while (pending_.empty() && PumpOne()) {
    }
    if (pending_.empty()) {
        return std::nullopt;
    }
    return Take();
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
