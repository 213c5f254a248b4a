#pragma once

#include "Win32.h"

#include <thread>

namespace driver {

// A plain window of the driver's own, with a thread of its own that runs its messages (a
// window whose thread sleeps cannot be activated): what the user clicks before starting
// Veskora, and the other window in front of it.
class TOwnWindow {
  public:
    explicit TOwnWindow(const RECT& monitor);
    TOwnWindow(const TOwnWindow&) = delete;
    TOwnWindow& operator=(const TOwnWindow&) = delete;
    ~TOwnWindow();

    [[nodiscard]] HWND Hwnd() const { return hwnd_; }
    [[nodiscard]] POINT Middle() const;
    // Above every window (topmost), not activated: for a click on it.
    void PutOnTop() const;
    // A real click on it (SendInput): the driver's process is then the foreground process,
    // as after a user's click. Throws unless it became the foreground window.
    void ClickToFront() const;

  private:
    std::thread thread_;
    HWND hwnd_ = nullptr;
};

} // namespace driver
