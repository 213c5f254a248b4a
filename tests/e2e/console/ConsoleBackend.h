#pragma once

#include "Guest.h"
#include "kit/Driver.h"

#include <memory>
#include <optional>
#include <string>

namespace console_e2e {

// The program on the guest's text console, through the kit's driver interface: real presses
// and keys from QEMU's virtual mouse and keyboard, every pixel from its screen dumps.
class ConsoleDriver : public kit::Driver {
  public:
    // Starts path on tty1 as user; before is the console's picture from just before.
    ConsoleDriver(Guest& guest, const std::string& path, const std::string& user,
                  xharness::Image before);
    ConsoleDriver(const ConsoleDriver&) = delete;
    ConsoleDriver& operator=(const ConsoleDriver&) = delete;
    ConsoleDriver(ConsoleDriver&&) = delete;
    ConsoleDriver& operator=(ConsoleDriver&&) = delete;
    ~ConsoleDriver() override;

    // There is no window: input reaches the program once its first frame is up, for it
    // opens the input devices before it shows anything.
    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    [[nodiscard]] bool Running() override;
    std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound) override;
    [[nodiscard]] std::string StandardError() override;
    // SIGTERM, as the system's shutdown sends it.
    void EndSession() override;
    // The box is drawn into the frame: up once its face fills the middle of the screen.
    void AwaitErrorBox() override;
    void DismissErrorBox() override;

    [[nodiscard]] const std::string& Id() const { return id_; }
    [[nodiscard]] const xharness::Image& ConsoleBefore() const { return before_; }
    void Signal(const std::string& signal);

  private:
    // WaitForEnd's work, also for the destructor, where no virtual call may stand.
    std::optional<xharness::ExitStatus> TakeEnd(std::chrono::milliseconds bound);

    Guest& guest_;
    xharness::Image before_;
    std::string id_;
    std::optional<xharness::ExitStatus> end_;
    std::string error_;
    bool ready_ = false;
};

// One booted guest as a place the program runs in. Veskora runs as the console's user, who
// gets the seat from seatd; the throwing build the same way.
class ConsoleBackend : public kit::Backend {
  public:
    ConsoleBackend(Guest& guest, std::string program, std::string throwing,
                   std::string user = "veskora");

    [[nodiscard]] std::string Name() const override;
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

    // The same, typed, for the console's own checks.
    [[nodiscard]] std::unique_ptr<ConsoleDriver> StartOnConsole(const std::string& path,
                                                                const std::string& user);
    [[nodiscard]] Guest& Machine() { return guest_; }
    [[nodiscard]] const std::string& Program() const { return program_; }

  private:
    Guest& guest_;
    std::string program_;
    std::string throwing_;
    std::string user_;
};

} // namespace console_e2e
