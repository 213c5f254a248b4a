#pragma once

#include "Sway.h"
#include "VirtualPointer.h"
#include "kit/ProcessDriver.h"

#include <chrono>
#include <memory>
#include <string>

namespace wayland_e2e {

// The Wayland back-end's driver: one program on the sway that run-on-sway.sh started, driven
// with a virtual pointer of our own and wtype, read back through grim, in device pixels.
class SwayDriver : public kit::ProcessDriver {
  public:
    // pointer: none for a seat without devices (then every press fails). width, height: the
    // output in device pixels, for the pointer's motion to its middle.
    SwayDriver(Sway& sway, VirtualPointer* pointer, const kit::ProgramCommand& command, int width,
               int height);

    // The screen just before the program started.
    [[nodiscard]] const xharness::Image& Before() const { return before_; }
    // Absolute motion in a layout of xExtent x yExtent; the pointer stays there for presses.
    void MoveTo(int x, int y, int xExtent, int yExtent);

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    void CloseFromWindowManager() override;
    void AwaitErrorBox() override;
    void DismissErrorBox() override;

  private:
    // before: the empty desktop, read (and the seat's keyboard taken) before the launch.
    SwayDriver(Sway& sway, VirtualPointer* pointer, xharness::Image before,
               const kit::ProgramCommand& command, int width, int height);

    [[nodiscard]] VirtualPointer& Pointer();

    Sway& sway_;
    VirtualPointer* pointer_;
    int width_;
    int height_;
    xharness::Image before_;
    bool ready_ = false;
};

// Veskora and the throwing build on sway's headless output HEADLESS-1.
class SwayBackend : public kit::Backend {
  public:
    struct Programs {
        std::string Veskora;
        std::string Throwing;
    };
    SwayBackend(Sway& sway, VirtualPointer& pointer, Programs programs, int width, int height,
                std::string name);

    [[nodiscard]] std::string Name() const override { return name_; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

  private:
    Sway& sway_;
    VirtualPointer& pointer_;
    Programs programs_;
    int width_;
    int height_;
    std::string name_;
};

// The empty desktop once sway has hidden the new pointer's cursor: one colour.
[[nodiscard]] xharness::Image EmptyDesktop(const Sway& sway);

} // namespace wayland_e2e
