#pragma once

#include "forms/EventQueue.h"
#include "forms/WindowSystem.h"
#include "forms/win32/DisplayRequired.h"
#include "forms/win32/ErrorBoxThread.h"
#include "forms/win32/GdiTarget.h"
#include "forms/win32/PaintRecord.h"
#include "forms/win32/WinApi.h"

#include <map>
#include <memory>
#include <optional>

namespace forms::win32 {

// The form library's window system on user32 and gdi32. Each form is an unowned pop-up that
// carries its own task-bar entry (see CreateWindow). Windows' own low-priority WM_PAINT turns
// into Paint events; the form paints between BeginPaint and EndPaint. Every message becomes
// an event, or is answered, in one switch (Win32Messages.cpp).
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
        TPaintRecord LastPaint;
        // A WM_PAINT from another loop came while a paint of ours was due: asked again once
        // this loop runs, as that one validated the window.
        bool RepaintDue = false;
    };

    // Posted to this thread by an error box's thread when the user has dismissed the box.
    static constexpr UINT BoxDoneMessage = WM_APP + 1;
    // Posted to a form activated while its error box is up: activation goes on to the box.
    static constexpr UINT HandOverMessage = WM_APP + 2;

    static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The one translation: a form's message (hwnd set) or the thread's own (hwnd null).
    LRESULT Translate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] TWindow* Find(THandle window);
    [[nodiscard]] const TWindow* Find(THandle window) const;
    [[nodiscard]] THandle HandleOf(HWND hwnd) const;
    // Visible and not minimized: someone may be looking at it.
    [[nodiscard]] bool AnyFormShown() const;
    [[nodiscard]] bool PumpOne();
    void PaintFromOtherLoop(TWindow& window);

    HINSTANCE instance_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool startMinimized_ = false; // until the first form is shown
    THandle next_ = 1;
    std::map<THandle, TWindow> windows_;
    TEventQueue queue_;
    TGdiTarget target_;
    TDisplayRequired awake_; // while AnyFormShown
    PAINTSTRUCT paint_{};
    HWND painting_ = nullptr;
    HWND loopPaint_ = nullptr; // the form whose WM_PAINT this system's loop is dispatching
    struct TBox {
        std::unique_ptr<TErrorBoxThread> Thread;
        HWND Disabled = nullptr; // the form the box is for, disabled while it is up
    };
    std::map<THandle, TBox> boxes_;
};

} // namespace forms::win32
