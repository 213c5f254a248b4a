#pragma once

#include "OwnWindow.h"
#include "Veskora.h"
#include "kit/Driver.h"

#include <optional>
#include <string>

namespace driver {

// The Windows back-end's driver: one veskora.exe started as a user starts it, driven through
// SendInput in the middle of the primary monitor and read back from the screen DC.
class TWinDriver : public kit::Driver {
  public:
    TWinDriver(const std::wstring& exe, TStart how, const RECT& monitor);

    [[nodiscard]] const TVeskora& Veskora() const { return veskora_; }
    // Its test window, waited for on first use (so also "wait until it is up").
    [[nodiscard]] HWND Window();

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    [[nodiscard]] bool Running() override { return veskora_.Running(); }
    std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound) override;
    // A Windows program has no standard error of its own to show.
    [[nodiscard]] std::string StandardError() override { return {}; }
    void Minimize() override;
    void Restore() override;
    void CloseFromWindowManager() override;
    void EndSession() override;

  private:
    [[nodiscard]] POINT Middle() const;
    // Input for a program that has already ended would go to whatever is in front, and its
    // status would pass for what the input should have done.
    void ExpectRunningBefore(const char* input) const;

    TVeskora veskora_;
    RECT monitor_;
    HWND window_ = nullptr;
};

// veskora.exe on this Windows' primary monitor, started as Explorer starts it by the
// foreground program: before each start the driver's own window is clicked, as a user clicks
// the desktop or a folder before starting a program (Windows hands the foreground on only from
// the foreground program).
class TWinBackend : public kit::Backend {
  public:
    TWinBackend(std::wstring exe, const RECT& monitor, const TOwnWindow& own)
        : exe_(std::move(exe)), monitor_(monitor), own_(own) {}

    [[nodiscard]] std::string Name() const override { return "Windows"; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

  private:
    std::wstring exe_;
    RECT monitor_;
    const TOwnWindow& own_;
};

// The virtual key of an XKB keysym name the kit's key list uses ("Tab", "Shift_L", "q").
[[nodiscard]] WORD VirtualKeyOf(const kit::Key& name);

} // namespace driver
