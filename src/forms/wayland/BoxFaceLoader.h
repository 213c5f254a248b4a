#pragma once

#include "forms/BoxFaceModule.h"
#include "forms/posix/ModuleLoader.h"

namespace forms::wayland {

// The error box's face, from the same module as the X box, opened when the first box is shown.
class TBoxFaceLoader {
  public:
    // The module's face interface; nullptr when it cannot be found or loaded.
    [[nodiscard]] const TBoxFaceApi* Api();

  private:
    posix::TModuleLoader module_{BoxFaceModuleName};
    const TBoxFaceApi* api_ = nullptr;
    bool tried_ = false;
};

} // namespace forms::wayland
