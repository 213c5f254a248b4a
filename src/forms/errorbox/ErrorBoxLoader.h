#pragma once

#include "forms/errorbox/ErrorBoxModule.h"
#include "forms/posix/ModuleLoader.h"

namespace forms::errorbox {

// The error-box module, opened when the first box is shown.
class TErrorBoxLoader {
  public:
    // The module's interface; nullptr when it cannot be found or loaded.
    [[nodiscard]] const TErrorBoxApi* Api();

  private:
    posix::TModuleLoader module_{ErrorBoxModuleName};
    const TErrorBoxApi* api_ = nullptr;
    bool tried_ = false;
};

} // namespace forms::errorbox
