#pragma once

#include "forms/Color.h"
#include "forms/Event.h"
#include "forms/Icon.h"
#include "forms/RasterTarget.h"
#include "forms/Rect.h"
#include "forms/Types.h"

#include <memory>
#include <optional>
#include <string>

namespace forms {

struct TWindowParams {
    TRect Bounds;           // designed position and client size
    bool Maximized = false; // fill the primary monitor (fullscreen, over panels)
    TColor Background = 0;  // plain RGB erase colour from the first frame on
    std::string Title;      // task-bar text
    std::string AppId;      // lower-case program name, for WM_CLASS or the app id
    const TIcon* Icon = nullptr;
};

// Everything the form library needs of a display. One implementation per window system;
// nothing above this interface knows which one it runs on. All calls come from one thread.
//
// Two rules every system keeps, so that the form library behaves the same on each:
//
// Repaints. A window has at most one Paint waiting. An erase or an exposure while one waits
// joins it (the Area becomes the union of both) rather than queueing another, so however many
// reasons a window has to be repainted before the loop gets to it, it is painted once. The
// application erases at most once per idle turn; a system only has to merge what it raises
// itself (TEventQueue does it for a system that queues its own events).
//
// Unknown handles. A handle the system does not hold (never its own, or destroyed while an
// event naming it was on its way) is ignored: commands on it do nothing, ClientSize is empty,
// BeginPaint gives a target of no size that draws nothing. Nothing throws for it; only a lost
// display throws, as EWindowSystemError.
class TWindowSystem {
  public:
    TWindowSystem() = default;
    TWindowSystem(const TWindowSystem&) = delete;
    TWindowSystem& operator=(const TWindowSystem&) = delete;
    virtual ~TWindowSystem() = default;

    // A new top-level window, not yet visible.
    virtual THandle CreateWindow(const TWindowParams& params) = 0;
    virtual void DestroyWindow(THandle window) = 0;
    // Make it visible (maximized if asked at creation); the system erases and sends Paint.
    virtual void ShowWindow(THandle window) = 0;
    virtual void HideWindow(THandle window) = 0;
    [[nodiscard]] virtual TSize ClientSize(THandle window) const = 0;

    // The colour erasing uses from now on; repaints nothing by itself.
    virtual void SetBackground(THandle window, TColor rgb) = 0;
    // Fill area with the background now, then deliver a Paint event for it (see Repaints).
    virtual void Erase(THandle window, const TRect& area) = 0;

    // Drawing for one Paint event: the target is valid until EndPaint.
    virtual TRasterTarget& BeginPaint(THandle window) = 0;
    virtual void EndPaint(THandle window) = 0;

    // Give up a pointer grab taken by a press, if any.
    virtual void ReleaseCapture() = 0;

    // The next event if one is ready, without waiting.
    virtual std::optional<TEvent> PollEvent() = 0;
    // The next event, waiting as long as it takes; an idle wait costs no CPU.
    // Throws EWindowSystemError when the display is lost.
    virtual TEvent WaitEvent() = 0;

    // A modal error box owned by owner; NoHandle when none can be shown. The system handles
    // the box's own drawing and keys, and sends BoxDismissed when the user closes it. A
    // system may show its platform's own box, as Win32 does (MessageBox); X and Wayland show
    // the one of the error-box module (forms/errorbox).
    virtual THandle OpenErrorBox(THandle owner, const std::string& caption,
                                 const std::string& text) = 0;
    virtual void CloseErrorBox(THandle box) = 0;
};

} // namespace forms
