#pragma once

#include "forms/EventQueue.h"
#include "forms/WindowSystem.h"
#include "forms/web/CanvasTarget.h"

#include <array>

namespace forms::web {

// A browser page as the window system: the one window is the page's canvas, covering the
// viewport in device pixels; input comes from the page (page.js) as records, the error box
// is a dialog of the page's own. Waiting sleeps the program (Asyncify) while the browser's
// event loop runs, so the form library keeps its own loop and its modal box.
class TWebWindowSystem final : public TWindowSystem {
  public:
    TWebWindowSystem() = default;

    THandle CreateWindow(const TWindowParams& params) override;
    void DestroyWindow(THandle window) override;
    void ShowWindow(THandle window) override;
    void HideWindow(THandle window) override;
    [[nodiscard]] TSize ClientSize(THandle window) const override;
    void SetBackground(THandle window, TColor rgb) override;
    void Erase(THandle window, const TRect& area) override;
    TRasterTarget& BeginPaint(THandle window) override;
    void EndPaint(THandle window) override;
    void ReleaseCapture() override {}
    std::optional<TEvent> PollEvent() override;
    TEvent WaitEvent() override;
    THandle OpenErrorBox(THandle owner, const std::string& caption,
                         const std::string& text) override;
    void CloseErrorBox(THandle box) override;

  private:
    static constexpr THandle Canvas = 1;
    static constexpr THandle Box = 2;

    // Every record the page has ready into events, in order.
    void TakeRecords();
    void Translate(const std::array<int, 4>& record);

    bool open_ = false;
    bool shown_ = false;
    bool boxUp_ = false;
    TColor background_ = 0;
    TCanvasTarget canvas_;
    TNoRasterTarget noTarget_;
    TEventQueue queue_;
};

} // namespace forms::web
