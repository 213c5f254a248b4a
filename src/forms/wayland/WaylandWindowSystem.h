#pragma once

#include "forms/EventQueue.h"
#include "forms/WindowSystem.h"
#include "forms/errorbox/ErrorBoxLoader.h"
#include "forms/posix/SignalWatch.h"
#include "forms/wayland/Buffers.h"
#include "forms/wayland/Frames.h"
#include "forms/wayland/Globals.h"
#include "forms/wayland/Handles.h"
#include "forms/wayland/Input.h"
#include "forms/wayland/Toplevel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <wayland-client.h>

namespace forms::wayland {

// The form library on a Wayland compositor, with nothing between: one xdg_toplevel per window,
// frames in shared memory at the output's device pixels, input from the seat (TInput).
class TWaylandWindowSystem final : public TWindowSystem {
  public:
    // Connects to the compositor WAYLAND_DISPLAY names; throws EWindowSystemError when none
    // accepts the connection or it lacks what a window needs.
    TWaylandWindowSystem();
    TWaylandWindowSystem(const TWaylandWindowSystem&) = delete;
    TWaylandWindowSystem& operator=(const TWaylandWindowSystem&) = delete;
    TWaylandWindowSystem(TWaylandWindowSystem&&) = delete;
    TWaylandWindowSystem& operator=(TWaylandWindowSystem&&) = delete;
    ~TWaylandWindowSystem() override;

    THandle CreateWindow(const TWindowParams& params) override;
    void DestroyWindow(THandle window) override;
    void ShowWindow(THandle window) override;
    void HideWindow(THandle window) override;
    [[nodiscard]] TSize ClientSize(THandle window) const override;
    void SetBackground(THandle window, TColor rgb) override;
    void Erase(THandle window, const TRect& area) override;
    TRasterTarget& BeginPaint(THandle window) override;
    void EndPaint(THandle window) override;
    void ReleaseCapture() override {} // the compositor ends the press's implicit grab itself
    std::optional<TEvent> PollEvent() override;
    TEvent WaitEvent() override;
    THandle OpenErrorBox(THandle owner, const std::string& caption,
                         const std::string& text) override;
    void CloseErrorBox(THandle box) override;

  private:
    struct TWindow;

    [[nodiscard]] TWindow* Find(THandle window) const;
    TWindow& Add(const TToplevelParams& params, TColor background);
    void QueuePaint(const TWindow& window);
    void Present(TWindow& window, const TFrameTarget& painted);
    void PresentLines(TWindow& window, const TLinePicture& lines);
    void PresentSinglePixel(TWindow& window);
    void DrawBox(THandle box);
    void Pump(int timeoutMs);
    void Flush();
    [[noreturn]] void Lost() const;

    // First: a signal while the compositor is slow to answer the start-up's round trips still
    // ends the program through its loop, with status 0.
    posix::TSignalWatch signals_;
    TWlPtr<wl_display> display_;
    TEventQueue queue_;
    TInput input_; // before the registry and the windows, whose callbacks reach it
    std::unique_ptr<TRegistry> registry_;
    std::map<THandle, std::unique_ptr<TWindow>> windows_;
    errorbox::TErrorBoxLoader<errorbox::TErrorBoxFaceApi> boxes_;
    TNoRasterTarget noTarget_;
    THandle next_ = 1;
    bool flushBlocked_ = false;
    std::optional<std::string> failure_; // from where nothing could be thrown
};

} // namespace forms::wayland
