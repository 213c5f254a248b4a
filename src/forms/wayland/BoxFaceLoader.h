#pragma once

#include "forms/BoxFaceModule.h"

namespace forms::wayland {

// Opens the error-box module on the first box: next to the executable (the build tree), then
// where it is installed. It stays loaded: the GLib-based libraries it pulls in cannot be
// unloaded safely.
class TBoxFaceLoader {
  public:
    // The module's face interface; nullptr when it cannot be found or loaded.
    [[nodiscard]] const TBoxFaceApi* Api();

  private:
    const TBoxFaceApi* api_ = nullptr;
    bool tried_ = false;
};

} // namespace forms::wayland
