#pragma once

#include "kit/ProcessDriver.h"
#include "xharness/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>

namespace weston_e2e {

// The screen as weston shows it, through weston-screenshooter (weston started with --debug),
// which writes a PNG into its working directory: a scratch directory of ours.
class Screenshooter {
  public:
    [[nodiscard]] xharness::Image Capture() const;

  private:
    xharness::TempDir scratch_;
};

// The weston back-end's driver: one program on the headless weston that run-on-weston.sh
// started, read back through weston-screenshooter. weston offers no virtual keyboard or
// pointer, so every press and key is NOT CHECKED here.
class WestonDriver : public kit::ProcessDriver {
  public:
    WestonDriver(const Screenshooter& shooter, const kit::ProgramCommand& command);

    void AwaitReady() override {}
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override { return shooter_.Capture(); }

  private:
    const Screenshooter& shooter_;
};

class WestonBackend : public kit::Backend {
  public:
    // desktop: the one colour (0xRRGGBB) of the desktop run-on-weston.sh configures.
    WestonBackend(std::string program, std::string name, std::uint32_t desktop);

    [[nodiscard]] std::string Name() const override { return name_; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    // Once the shell has drawn the desktop: every pixel its colour.
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

  private:
    std::string program_;
    std::string name_;
    std::uint32_t desktop_;
    Screenshooter shooter_;
};

} // namespace weston_e2e
