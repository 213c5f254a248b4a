#pragma once

#include "forms/EventQueue.h"
#include "forms/WindowSystem.h"
#include "forms/memory/MemoryTarget.h"

#include <map>
#include <string>
#include <vector>

namespace forms::memory {

// A window system in memory: windows are pixel buffers, input is a queue the test fills.
// When the queue runs dry, waiting ends the session, so Run() always returns.
class TMemoryWindowSystem final : public TWindowSystem {
  public:
    struct TWindow {
        TWindowParams Params;
        TMemoryTarget Pixels;
        TColor Background = 0;
        bool Visible = false;
        int Erases = 0;
        int Paints = 0;
    };
    struct TBox {
        THandle Owner = NoHandle;
        std::string Caption;
        std::string Text;
    };

    explicit TMemoryWindowSystem(TSize screen = {800, 600}) : screen_(screen) {}

    THandle CreateWindow(const TWindowParams& params) override;
    void DestroyWindow(THandle window) override;
    void ShowWindow(THandle window) override;
    void HideWindow(THandle window) override;
    [[nodiscard]] TSize ClientSize(THandle window) const override;
    void SetBackground(THandle window, TColor rgb) override;
    void Erase(THandle window, const TRect& area) override;
    TRasterTarget& BeginPaint(THandle window) override;
    void EndPaint(THandle window) override;
    void ReleaseCapture() override { ++captureReleases_; }
    std::optional<TEvent> PollEvent() override;
    TEvent WaitEvent() override;
    THandle OpenErrorBox(THandle owner, const std::string& caption,
                         const std::string& text) override;
    void CloseErrorBox(THandle box) override;

    // Test side.
    // An event as the system would raise it (so a Paint joins one already waiting).
    void Queue(const TEvent& event) { queue_.Push(event); }
    // The window takes a new size, as after a mode change: its pixels are forgotten, it is
    // erased whole in the background, and a Paint is queued.
    void Resize(THandle window, TSize size);
    // Throws Exception for a window it does not hold, which is the test's own fault.
    [[nodiscard]] TWindow& Window(THandle window);
    [[nodiscard]] const std::vector<TBox>& Boxes() const { return boxes_; }
    [[nodiscard]] int OpenBoxes() const { return openBoxes_; }
    [[nodiscard]] int CaptureReleases() const { return captureReleases_; }
    [[nodiscard]] THandle PeekNextHandle() const { return next_; }
    // A box is dismissed as soon as it is shown, unless told otherwise.
    bool AutoDismissBoxes = true;

  private:
    [[nodiscard]] TWindow* Find(THandle window);

    TSize screen_;
    THandle next_ = 1;
    std::map<THandle, TWindow> windows_;
    TEventQueue queue_;
    TNoRasterTarget noTarget_;
    std::vector<TBox> boxes_;
    int openBoxes_ = 0;
    int captureReleases_ = 0;
};

} // namespace forms::memory
