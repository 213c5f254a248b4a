#pragma once

#include "forms/EventQueue.h"
#include "forms/WindowSystem.h"
#include "forms/console/ConsoleModule.h"
#include "forms/console/FrameTarget.h"
#include "forms/console/Keyboard.h"
#include "forms/errorbox/BoxInput.h"
#include "forms/errorbox/ErrorBoxLoader.h"
#include "forms/posix/ModuleLoader.h"
#include "forms/posix/SignalWatch.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace forms::console {

// The form library on a text console, with no display server: every window covers the monitor
// the console is on, at its native pixels, the one shown last on screen. The devices are held
// by the console module, loaded only here; what their input means is decided in this file
// (Translate), and the error box's face is drawn into the frame over the window.
class TConsoleWindowSystem final : public TWindowSystem {
  public:
    // Takes the console; throws EWindowSystemError with the reason when it cannot.
    TConsoleWindowSystem() : TConsoleWindowSystem(nullptr) {}
    // The same over devices other than the module's, for tests.
    explicit TConsoleWindowSystem(const TConsoleApi& devices) : TConsoleWindowSystem(&devices) {}
    TConsoleWindowSystem(const TConsoleWindowSystem&) = delete;
    TConsoleWindowSystem& operator=(const TConsoleWindowSystem&) = delete;
    TConsoleWindowSystem(TConsoleWindowSystem&&) = delete;
    TConsoleWindowSystem& operator=(TConsoleWindowSystem&&) = delete;
    ~TConsoleWindowSystem() override;

    THandle CreateWindow(const TWindowParams& params) override;
    void DestroyWindow(THandle window) override;
    void ShowWindow(THandle window) override;
    void HideWindow(THandle window) override;
    [[nodiscard]] TSize ClientSize(THandle window) const override;
    void SetBackground(THandle window, TColor rgb) override;
    void Erase(THandle window, const TRect& area) override;
    TRasterTarget& BeginPaint(THandle window) override;
    void EndPaint(THandle window) override;
    void ReleaseCapture() override {} // one pointer, no other client to take it from
    std::optional<TEvent> PollEvent() override;
    TEvent WaitEvent() override;
    THandle OpenErrorBox(THandle owner, const std::string& caption,
                         const std::string& text) override;
    void CloseErrorBox(THandle box) override;

  private:
    struct TWindow {
        TColor Background = clBlack;
        bool Shown = false;
    };
    struct TBox;

    explicit TConsoleWindowSystem(const TConsoleApi* devices);

    [[nodiscard]] TWindow* Find(THandle window);
    [[nodiscard]] const TWindow* Find(THandle window) const;
    void Translate(const TConsoleInput& input);
    void Key(std::uint32_t code, bool pressed);
    void Button(std::uint32_t code, bool pressed, TPoint at);
    void Redraw();
    void DrawBox(const TConsoleFrame& frame) const;
    void Present();
    void Pump(int timeoutMs);

    // First, before the module loads and the console is taken: a signal while the seat is
    // handed over still ends the program through its loop, with the console given back.
    posix::TSignalWatch signals_;
    posix::TModuleLoader module_{ConsoleModuleName};
    const TConsoleApi* api_ = nullptr;
    void* console_ = nullptr;
    TSize screen_;
    TEventQueue queue_;
    TKeyboard keyboard_;
    std::map<THandle, TWindow> windows_;
    THandle onScreen_ = NoHandle;
    THandle next_ = 1;
    std::uint8_t buttons_ = 0;
    errorbox::TErrorBoxLoader<errorbox::TErrorBoxFaceApi> boxes_;
    std::unique_ptr<TBox> box_;
    std::optional<TFrameTarget> painting_;
    TNoRasterTarget noTarget_;
    std::optional<std::string> failure_; // from where nothing could be thrown
};

} // namespace forms::console
