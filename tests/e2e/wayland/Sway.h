#pragma once

#include "xharness/Image.h"
#include "xharness/Process.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wayland_e2e {

// The sway that run-on-sway.sh started for us (its pid in VESKORA_SWAY_PID, its IPC socket in
// SWAYSOCK), as the checks see it: screenshots through grim, commands through swaymsg, keys
// through wtype. Every call fails at once, saying so, when sway has ended.
class Sway {
  public:
    Sway();

    [[nodiscard]] pid_t Pid() const { return pid_; }
    [[nodiscard]] bool Running() const;
    // Throws unless it still runs.
    void ExpectRunning() const;

    // Screenshots go to this output only; all outputs while empty.
    void ShowOutput(std::string output) { output_ = std::move(output); }
    // The screen, or one rectangle of the whole layout, as 0xRRGGBB words.
    [[nodiscard]] xharness::Image Grab() const;
    [[nodiscard]] xharness::Image GrabArea(int x, int y, int width, int height) const;

    // swaymsg with these arguments; its standard output. Throws when it fails.
    [[nodiscard]] std::string Message(const std::vector<std::string>& args) const;
    // Whether sway's tree holds a window of the process: it is mapped, with its first frame.
    [[nodiscard]] bool HasWindowOf(pid_t pid) const;
    // wtype with these arguments (a new keyboard each time).
    void Type(const std::vector<std::string>& args) const;
    // Gives the seat a keyboard for as long as this object lives, so that a program started
    // after it binds its keyboard at once: each Type then switches keymaps on a keyboard the
    // program already has, and no key is lost to a keyboard still on its way.
    void HoldKeyboard();

  private:
    [[nodiscard]] std::string Run(const std::string& tool,
                                  const std::vector<std::string>& args) const;

    pid_t pid_ = -1;
    std::string output_;
    std::unique_ptr<xharness::Process> keyboard_;
};

// The RGB format of grim's PPM screenshots.
[[nodiscard]] xharness::PixelFormat ScreenshotFormat();
// "#rrggbb"
[[nodiscard]] std::string Hex(std::uint32_t rgb);

} // namespace wayland_e2e
