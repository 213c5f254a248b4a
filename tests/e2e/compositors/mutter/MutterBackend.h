#pragma once

#include "ProtocolCheck.h"
#include "RemoteDesktop.h"
#include "kit/ProcessDriver.h"

#include <memory>
#include <string>

namespace mutter_e2e {

// What mutter's runs are checked against: the protocol check at the virtual monitor's size.
using Monitor = compositor_e2e::ProtocolCheck;

// The mutter back-end's driver: one program on the headless mutter that run-on-mutter.sh
// started, keys through RemoteDesktop. Mutter has no screenshot route without gnome-shell, so
// the program's own protocol log stands in for the screen: it is ready once it has answered
// the monitor's configure with a frame of its size and a Tab has reached it.
class MutterDriver : public kit::ProcessDriver {
  public:
    MutterDriver(RemoteDesktop& keys, const Monitor& monitor, const kit::ProgramCommand& command);

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    // What it wrote beside its protocol log.
    [[nodiscard]] std::string StandardError() override;
    // Its WAYLAND_DEBUG=client log, whole.
    [[nodiscard]] std::string ProtocolLog() const { return Process().StandardError(); }
    // How many presses of key its log shows it was given.
    [[nodiscard]] int PressesSeen(const kit::Key& key) const;

  private:
    RemoteDesktop& keys_;
    const Monitor& monitor_;
    bool ready_ = false;
};

// Veskora on a headless mutter with one virtual monitor.
class MutterBackend : public kit::Backend {
  public:
    MutterBackend(std::string program, Monitor monitor);

    [[nodiscard]] std::string Name() const override { return "mutter"; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;
    // Start, with the driver's own type.
    [[nodiscard]] std::unique_ptr<MutterDriver> StartMutter();

  private:
    std::string program_;
    Monitor monitor_;
    RemoteDesktop keys_;
};

} // namespace mutter_e2e
