#pragma once

#include "xharness/Image.h"

#include <gio/gio.h>

namespace kwin_e2e {

// The screen KWin shows, at its device pixels and without the cursor, through its
// ScreenShot2 D-Bus interface on the session bus (CaptureActiveScreen, native resolution),
// which writes the raw image into a pipe we hand it. Pixels in xharness::Rgb888Format().
class KWinScreenshot {
  public:
    // On $DBUS_SESSION_BUS_ADDRESS; throws when there is no session bus.
    KWinScreenshot();
    KWinScreenshot(const KWinScreenshot&) = delete;
    KWinScreenshot& operator=(const KWinScreenshot&) = delete;
    ~KWinScreenshot();

    // Throws std::runtime_error with KWin's answer when it gives no image.
    [[nodiscard]] xharness::Image Capture() const;

  private:
    GDBusConnection* bus_ = nullptr;
};

} // namespace kwin_e2e
