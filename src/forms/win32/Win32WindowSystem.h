#pragma once

#include "forms/WindowSystem.h"
#include "forms/win32/ErrorBoxThread.h"
#include "forms/win32/GdiTarget.h"
#include "forms/win32/WinApi.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace forms::win32 {

// The form library's window system on user32 and gdi32. Like the class library it stands in
// for, it keeps a hidden application window that carries the task-bar entry, and the forms'
// windows are pop-ups owned by it. Windows' own low-priority WM_PAINT turns into Paint
// events; the form paints between BeginPaint and EndPaint.
class TWin32WindowSystem final : public TWindowSystem {
  public:
    TWin32WindowSystem();
    ~TWin32WindowSystem() override;
    TWin32WindowSystem(const TWin32WindowSystem&) = delete;
    TWin32WindowSystem& operator=(const TWin32WindowSystem&) = delete;

    THandle CreateWindow(const TWindowParams& params) override;
    void DestroyWindow(THandle window) override;
    void ShowWindow(THandle window) override;
    void HideWindow(THandle window) override;
    [[nodiscard]] TSize ClientSize(THandle window) const override;
    void SetBackground(THandle window, TColor rgb) override;
    void Erase(THandle window, const TRect& area) override;
    TRasterTarget& BeginPaint(THandle window) override;
    void EndPaint(THandle window) override;
    void ReleaseCapture() override;
    std::optional<TEvent> PollEvent() override;
    TEvent WaitEvent() override;
    THandle OpenErrorBox(THandle owner, const std::string& caption,
                         const std::string& text) override;
    void CloseErrorBox(THandle box) override;

  private:
    struct TWindow {
        HWND Hwnd = nullptr;
        TColor Background = 0;
        bool Maximized = false;
        bool ShowOnRestore = false; // asked to show while the program was minimized
    };

    static LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnApplicationMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnFormMessage(THandle handle, TWindow& window, UINT message, WPARAM wParam,
                          LPARAM lParam);
    bool OnSessionMessage(UINT message, WPARAM wParam, LRESULT& result);
    void OnButton(THandle handle, TMouseButton button, bool twice, WPARAM wParam, LPARAM lParam);
    void CreateApplicationWindow(const TWindowParams& params);
    void ShowApplicationWindow();
    void ShowForm(TWindow& window);
    void RestoreForms();
    void Cover(const TWindow& window) const;
    [[nodiscard]] TWindow* Find(THandle window);
    [[nodiscard]] const TWindow* Find(THandle window) const;
    [[nodiscard]] THandle HandleOf(HWND hwnd) const;
    [[nodiscard]] bool PumpOne();
    [[nodiscard]] TEvent Take();

    HINSTANCE instance_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND application_ = nullptr;
    bool applicationShown_ = false;
    bool startMinimized_ = false;
    THandle next_ = 1;
    std::map<THandle, TWindow> windows_;
    std::deque<TEvent> pending_;
    TGdiTarget target_;
    PAINTSTRUCT paint_{};
    HWND painting_ = nullptr;
    struct TBox {
        std::unique_ptr<TErrorBoxThread> Thread;
        HWND Disabled = nullptr; // the form the box is for, disabled while it is up
    };
    std::map<THandle, TBox> boxes_;
};

} // namespace forms::win32
