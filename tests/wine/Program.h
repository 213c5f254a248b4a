#pragma once

#include "Wine.h"
#include "xharness/Desktop.h"
#include "xharness/Rectangle.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace wine {

// Bounds against hangs, generous for a loaded 2-core machine; never measurements.
inline constexpr std::chrono::milliseconds StartBound{20000};
inline constexpr std::chrono::milliseconds ChangeBound{5000};
inline constexpr std::chrono::milliseconds ExitBound{10000};
// Without a window manager Wine keeps a window it unmaps on screen for about 2 s, waiting for
// a window manager to withdraw it, and the program ends some 4 s after a closing key: "it did
// not close" is only known after longer than that.
inline constexpr std::chrono::milliseconds StaysOpenWait{5000};

// One run of a Windows build of the program on a desktop: started through Wine, its window
// found by WM_CLASS (Wine names it after the exe), the monitor read back as pixels.
class Program {
  public:
    Program(const Wine& wine, xharness::Desktop& desktop, const std::filesystem::path& exe,
            TShow show = TShow::Normal);

    [[nodiscard]] xharness::Process& Process() { return *process_; }
    [[nodiscard]] xharness::Desktop& Desktop() { return desktop_; }
    [[nodiscard]] const xharness::Rectangle& Monitor() const { return monitor_; }
    [[nodiscard]] const std::string& Instance() const { return instance_; }

    // The program's viewable top-level window covering more than a pixel; throws after bound.
    xcb_window_t WaitForWindow(std::chrono::milliseconds bound = StartBound);
    // Shown, on screen 0 and holding the keyboard focus: ready for input.
    void WaitUntilReady();
    // The window holds the keyboard focus (without a window manager: the pointer is over it).
    void WaitForFocus();
    // Throws unless the whole monitor shows exactly that screen within bound.
    void WaitForScreen(int screen, std::chrono::milliseconds bound = ChangeBound);
    // A press of an X button in the middle of the monitor, paced through the window manager.
    void Click(int button);
    void Tap(std::uint32_t keysym);
    // Throws unless it ends with status 0 within bound.
    void ExpectExitZero(const std::string& after, std::chrono::milliseconds bound = ExitBound);
    // Throws if it ended.
    void ExpectRunning(const std::string& after);
    // Ends it the way a user does (Esc) and expects status 0.
    void Close();

  private:
    xharness::Desktop& desktop_;
    std::unique_ptr<xharness::Process> process_;
    std::string instance_;
    xharness::Rectangle monitor_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

} // namespace wine
