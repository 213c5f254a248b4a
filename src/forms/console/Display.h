#pragma once

#include "forms/Rect.h"
#include "forms/console/DumbBuffer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <xf86drmMode.h>

namespace forms::console {

class TSeat;

// Whether another program drives the display at path now (it is the device's master); false
// when that cannot be told. Opening it shows nothing and changes nothing.
[[nodiscard]] bool HeldElsewhere(const std::string& path);
[[nodiscard]] std::string HeldMessage(const std::string& path);

// The monitor the console is on, through the kernel's mode setting: its mode as it is, two
// frame buffers at its native pixels shown in turn, and the CRTC's state before us, put back
// at the end. Nothing changes on screen before the first Present.
class TDisplay {
  public:
    // Throws std::runtime_error with the reason when no card can be had.
    TDisplay(TSeat& seat, std::string cardPath);
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    ~TDisplay();

    [[nodiscard]] int Fd() const { return fd_; }
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] TSize Size() const { return size_; }
    [[nodiscard]] std::uint32_t Crtc() const { return crtc_; }
    [[nodiscard]] int CrtcIndex() const { return crtcIndex_; }

    // The buffer that is not on screen, once the last flip to the other is done.
    TDumbBuffer& Back();
    // Shows the back buffer; throws std::runtime_error when the device is gone.
    void Present();
    // Handles a flip that completed, if the device has one to report.
    void Dispatch();

    // The seat went away: nothing is shown until Resume, which shows the latest frame again.
    void Suspend() { active_ = false; }
    void Resume();

  private:
    struct TFreeCrtc {
        void operator()(drmModeCrtc* c) const { drmModeFreeCrtc(c); }
    };

    void ChooseOutput();
    [[nodiscard]] TDumbBuffer& Buffer(int index) const;
    void SetCrtc(const TDumbBuffer& buffer);
    void WaitForFlip();
    static void OnFlip(int fd, unsigned sequence, unsigned sec, unsigned usec, void* data);

    TSeat& seat_;
    std::string path_;
    int fd_ = -1;
    std::uint32_t connector_ = 0;
    std::uint32_t crtc_ = 0;
    int crtcIndex_ = 0;
    drmModeModeInfo mode_{};
    TSize size_;
    std::unique_ptr<drmModeCrtc, TFreeCrtc> saved_;
    std::array<std::unique_ptr<TDumbBuffer>, 2> buffers_;
    int back_ = 0;
    std::optional<int> shown_; // index of the buffer on screen, once one is
    bool flipPending_ = false;
    bool flips_ = true; // the device takes page flips; else every frame is set outright
    bool active_ = true;
};

} // namespace forms::console
