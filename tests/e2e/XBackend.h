#pragma once

#include "kit/ProcessDriver.h"
#include "xharness/Desktop.h"
#include "xharness/Rectangle.h"

#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace e2e {

// The X back-end's driver: one program on a desktop of ours, found by its WM_CLASS instance,
// driven with XTest on its primary monitor and read back with GetImage. Under a window
// manager each act waits until the manager has passed the input on (WindowManager::Sync).
class XDriver : public kit::ProcessDriver {
  public:
    // instance: the WM_CLASS instance its window carries ("veskora"; Wine: "veskora.exe").
    XDriver(xharness::Desktop& desktop, const kit::ProgramCommand& command, std::string instance);

    [[nodiscard]] xharness::Desktop& Desktop() { return desktop_; }
    [[nodiscard]] const xharness::Rectangle& Monitor() const { return monitor_; }
    [[nodiscard]] const std::string& Instance() const { return instance_; }
    // Its top-level window, waited for on first use (so also "wait until it is up").
    xcb_window_t Window();
    // The next act waits for the focus again (after the window went and came back).
    void ForgetReady() { ready_ = false; }

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    void Minimize() override;
    void Restore() override;
    void CloseFromWindowManager() override;
    void AwaitErrorBox() override;
    void DismissErrorBox() override;

  protected:
    // Waits until the window is drawn well enough to take input (X: once it is mapped).
    virtual void AwaitDrawn() {}
    // Whether input must wait for the focus: under a window manager, which takes presses
    // made before it for itself.
    [[nodiscard]] virtual bool NeedsFocus() { return desktop_.HasWindowManager(); }
    // Whether the keyboard focus is on the program's window (Wine's sits in a child).
    [[nodiscard]] virtual bool HasFocus();
    // Whether window is the program's window proper (Wine also maps 1x1 helpers).
    [[nodiscard]] virtual bool IsProgramWindow(xcb_window_t window);

  private:
    // The monitor is asked for before the launch: the check of the first frames reads the
    // screen from before the window maps, which a round trip after the launch can miss.
    XDriver(xharness::Desktop& desktop, xharness::Rectangle monitor,
            const kit::ProgramCommand& command, std::string instance);

    xharness::Desktop& desktop_;
    xharness::Rectangle monitor_;
    std::string instance_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_window_t box_ = XCB_WINDOW_NONE;
    bool ready_ = false;
};

// The X back-end: Veskora and the throwing build on one desktop (Xvfb or Xorg, with openbox
// or without a window manager).
class XBackend : public kit::Backend {
  public:
    struct Programs {
        std::string Veskora;
        std::string Throwing;
    };
    XBackend(xharness::Desktop& desktop, Programs programs, std::string name);

    [[nodiscard]] std::string Name() const override { return name_; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

  private:
    xharness::Desktop& desktop_;
    Programs programs_;
    std::string name_;
};

// An X pointer button's number as XTest sends it: 1 left, 2 middle, 3 right, 4 to 7 the
// wheel, 8 and 9 the side buttons; and back.
[[nodiscard]] int XButtonOf(kit::Button button);
[[nodiscard]] kit::Button ButtonOfX(int xButton);

} // namespace e2e
