#pragma once

#include "ProtocolCheck.h"
#include "kit/Driver.h"
#include "kit/Launch.h"
#include "xharness/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace cage_e2e {

// How every cage of a suite is started: headless, pixman, no input devices, turned or not.
struct CageSettings {
    std::string Cage; // its path
    bool Portrait = false;
    compositor_e2e::ProtocolCheck Protocol; // at the output's logical size, as turned
};

// One cage with its one client, started through the kit's launcher: cage runs the client
// behind a small shell of ours that reports the client's pid and status (cage itself ends
// with 0 whatever its client's status), the client's standard error (its WAYLAND_DEBUG log)
// kept apart from cage's. Stopped, client first, when the object goes.
class CageClient {
  public:
    CageClient(const CageSettings& settings, const std::string& client,
               std::vector<std::string> args);
    CageClient(const CageClient&) = delete;
    CageClient& operator=(const CageClient&) = delete;
    ~CageClient();

    [[nodiscard]] bool Running();
    std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound);
    [[nodiscard]] std::string StandardError() const;
    // What the client and cage wrote to standard output.
    [[nodiscard]] std::string StandardOutput() const { return cage_->StandardOutput(); }
    void Signal(int signal) const;
    // The whole output through grim, in device pixels.
    [[nodiscard]] xharness::Image Screen() const;

  private:
    [[nodiscard]] std::optional<xharness::ExitStatus> Status() const;

    xharness::TempDir scratch_; // the client's pid, status and standard error
    std::unique_ptr<xharness::Process> cage_;
    std::string socket_;
    int pid_ = 0;
};

// The cage back-end's driver: Veskora as cage's client. cage offers no virtual keyboard or
// pointer, so every press and key is NOT CHECKED; where cage cannot show a client's pixels,
// the screen is NOT CHECKED too and the protocol log says whether the program answered.
class CageDriver : public kit::Driver {
  public:
    CageDriver(const CageSettings& settings, const std::string& program, std::string whyNoPixels);

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    [[nodiscard]] bool Running() override { return client_.Running(); }
    std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound) override {
        return client_.WaitForEnd(bound);
    }
    // What it wrote beside its protocol log.
    [[nodiscard]] std::string StandardError() override {
        return compositor_e2e::BesideTheLog(client_.StandardError());
    }
    void EndSession() override;
    // Its WAYLAND_DEBUG=client log, whole.
    [[nodiscard]] std::string ProtocolLog() const { return client_.StandardError(); }

  private:
    const CageSettings& settings_;
    CageClient client_;
    std::string whyNoPixels_;
    bool ready_ = false;
};

// Veskora in cage. Started, it settles with a control client of ours (ControlClient.cpp)
// what cage can show: where a client that commits one full-size buffer reads back exact,
// Veskora's pixels are compared; where only one that draws every frame does, cage is at fault
// and Veskora's pixels are NOT CHECKED, its protocol log checked instead.
class CageBackend : public kit::Backend {
  public:
    CageBackend(CageSettings settings, std::string program, const std::string& control);

    [[nodiscard]] std::string Name() const override;
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;
    [[nodiscard]] const CageSettings& Settings() const { return settings_; }
    // Start, with the driver's own type.
    [[nodiscard]] std::unique_ptr<CageDriver> StartCage() const;

  private:
    CageSettings settings_;
    std::string program_;
    std::string whyNoPixels_;
};

} // namespace cage_e2e
