#pragma once

#include "FakeInput.h"
#include "KWinScreenshot.h"
#include "kit/ProcessDriver.h"

#include <memory>
#include <string>

namespace kwin_e2e {

// The KWin back-end's driver: one program on the virtual KWin that run-on-kwin.sh started,
// driven through KWin's fake input and read back through its ScreenShot2 interface, in
// device pixels.
class KWinDriver : public kit::ProcessDriver {
  public:
    // width, height: KWin's logical size, for the pointer's motion to its middle.
    KWinDriver(FakeInput& input, const KWinScreenshot& screenshot,
               const kit::ProgramCommand& command, int width, int height);

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    // What it wrote beside its protocol log.
    [[nodiscard]] std::string StandardError() override;
    void AwaitErrorBox() override;
    void DismissErrorBox() override;

  private:
    // Waits (bounded) until the program's protocol log shows it received the event.
    void AwaitEvent(const std::string& interface, const std::string& event);

    FakeInput& input_;
    const KWinScreenshot& screenshot_;
    int width_;
    int height_;
    bool ready_ = false;
};

// Veskora and the throwing build on a virtual KWin of width x height logical pixels.
class KWinBackend : public kit::Backend {
  public:
    struct Programs {
        std::string Veskora;
        std::string Throwing;
    };
    // Waits (bounded) until KWin answers a screenshot.
    KWinBackend(Programs programs, int width, int height, std::string name);

    [[nodiscard]] std::string Name() const override { return name_; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

  private:
    Programs programs_;
    int width_;
    int height_;
    std::string name_;
    KWinScreenshot screenshot_;
    std::unique_ptr<FakeInput> input_;
};

} // namespace kwin_e2e
