#pragma once

#include "GuestCommandLine.h"
#include "LineSocket.h"
#include "Qmp.h"
#include "xharness/Image.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace console_e2e {

// Which virtual machine to boot: the guest image (prepare-guest.sh's or
// prepare-debian-guest.sh's directory, whose boot-guest.sh starts it), the display device
// and its mode.
struct GuestConfig {
    std::filesystem::path Image;
    std::string Display = "bochs"; // bochs, virtio or none
    int Width = 1024;
    int Height = 768;
    std::string Kind; // in the checks' names: "logind" for the Debian guest, empty otherwise
};

// One booted console guest: QEMU with its machine protocol and the guest's command line,
// both on sockets in a temporary directory of ours. Powered off, and QEMU ended by pid,
// when the object goes.
class Guest {
  public:
    explicit Guest(const GuestConfig& config);
    Guest(const Guest&) = delete;
    Guest& operator=(const Guest&) = delete;
    ~Guest();

    [[nodiscard]] const GuestConfig& Config() const { return config_; }
    [[nodiscard]] Qmp& Machine() { return *qmp_; }
    [[nodiscard]] GuestCommandLine& Line() { return *line_; }
    // The kernel's log so far (its first serial port).
    [[nodiscard]] std::string KernelLog() const;

    // Every pixel the display shows now.
    [[nodiscard]] xharness::Image Screen();
    // The screen once it has stopped changing: the text console's emulated frame buffer
    // reaches the display a little after the text is written, later on a loaded machine.
    [[nodiscard]] xharness::Image SettledScreen();

    // Input through the virtual keyboard and mouse (QEMU's key and button names).
    void Button(const std::string& button, bool down);
    void Click(const std::string& button);
    void Key(const std::string& qcode, bool down);
    void Tap(const std::string& qcode);
    // Presses the keys in order, then lets them go in reverse: a chord such as ctrl alt f2.
    void Chord(const std::vector<std::string>& qcodes);
    void Move(int dx, int dy);

  private:
    void Send(const std::vector<std::string>& events);

    GuestConfig config_;
    xharness::TempDir dir_;
    std::unique_ptr<xharness::Process> qemu_;
    std::unique_ptr<Qmp> qmp_;
    std::unique_ptr<GuestCommandLine> line_;
    int shots_ = 0;
    std::chrono::steady_clock::time_point lastRelease_;
};

} // namespace console_e2e
