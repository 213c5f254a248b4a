#pragma once

#include "forms/EventQueue.h"
#include "forms/WindowSystem.h"
#include "forms/errorbox/ErrorBoxLoader.h"
#include "forms/errorbox/x11/WindowApi.h"
#include "forms/posix/SignalWatch.h"
#include "forms/x11/Atoms.h"
#include "forms/x11/Connection.h"
#include "forms/x11/Focus.h"
#include "forms/x11/Keyboard.h"
#include "forms/x11/PixelFormat.h"
#include "forms/x11/ScreenSaverSuspend.h"
#include "forms/x11/StartupNotification.h"
#include "forms/x11/X11RasterTarget.h"

#include <map>
#include <optional>

namespace forms::x11 {

// The form library's window system on an X server, spoken to directly over XCB. The server
// does all filling: a window's colour is its background pixel, erasing is ClearArea, and the
// Expose events that follow become Paint events.
class TX11WindowSystem : public TWindowSystem {
  public:
    // Connects to $DISPLAY; throws EWindowSystemError when that fails.
    TX11WindowSystem();
    ~TX11WindowSystem() override;
    TX11WindowSystem(const TX11WindowSystem&) = delete;
    TX11WindowSystem& operator=(const TX11WindowSystem&) = delete;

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
        xcb_gcontext_t Gc = XCB_NONE;
        TRect Monitor;
        TSize Size;
        TRect Exposed; // Expose rectangles gathered until the last of a series
        bool HasArrow = false;
    };

    [[nodiscard]] const TRect& Monitor();
    [[nodiscard]] TWindow* Find(xcb_window_t window);
    void Pump();
    void Translate(const xcb_generic_event_t& event);
    void TranslateForBox(void* box, const xcb_generic_event_t& event);
    void OnExpose(const xcb_expose_event_t& event);
    void OnButtonPress(const xcb_button_press_event_t& event);
    void OnKeyPress(const xcb_key_press_event_t& event);
    void OnConfigure(const xcb_configure_notify_event_t& event);
    void OnClientMessage(const xcb_client_message_event_t& event);
    void OnMapped(const xcb_map_notify_event_t& event);
    void OnUnmapped(const xcb_unmap_notify_event_t& event);
    void OnDestroyed(const xcb_destroy_notify_event_t& event);
    [[nodiscard]] bool IsDeleteRequest(const xcb_client_message_event_t& message) const;

    posix::TSignalWatch signals_; // first: the signals are blocked before anything else happens
    TConnection connection_;
    TScreenSaverSuspend saver_; // while a window is mapped
    TAtoms atoms_;
    TPixelFormat format_;
    TKeyboard keyboard_;
    TStartupNotification startup_; // before the focus, which takes the launch's time from it
    TFocus focus_;
    TX11RasterTarget target_;
    errorbox::TErrorBoxLoader<errorbox::TErrorBoxWindowApi> boxLoader_;
    std::optional<TRect> monitor_;
    std::map<xcb_window_t, TWindow> windows_;
    std::map<xcb_window_t, void*> boxes_;
    TEventQueue pending_;
};

} // namespace forms::x11
