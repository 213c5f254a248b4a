#pragma once

#include "forms/x11/ErrorBoxModule.h"

namespace forms::x11 {

// Finds and opens the error-box module on first use: next to the executable (the build tree),
// then in the module directory relative to the executable (installed, under any prefix), then
// in the configured one. Once loaded it stays for the life of the process: the
// GLib-based libraries it pulls in cannot be unloaded safely.
class TErrorBoxLoader {
  public:
    // The module's interface; nullptr when it cannot be found or loaded.
    [[nodiscard]] const TErrorBoxApi* Api();

  private:
    const TErrorBoxApi* api_ = nullptr;
    bool tried_ = false;
};

} // namespace forms::x11
