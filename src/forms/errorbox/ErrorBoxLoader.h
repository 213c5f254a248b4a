#pragma once

#include "forms/errorbox/ErrorBoxModule.h"
#include "forms/posix/ModuleLoader.h"

namespace forms::errorbox {

// One entry of the error-box module (Api: the face, or a system's window part), opened when
// the first box is shown.
template <class Api> class TErrorBoxLoader {
  public:
    // The entry's interface; nullptr when the module or the entry cannot be found or loaded,
    // or speaks another version.
    [[nodiscard]] const Api* Get() {
        if (!tried_) {
            tried_ = true;
            api_ = module_.EntryApi<Api>(Api::EntryName, Api::CurrentVersion);
        }
        return api_;
    }

  private:
    posix::TModuleLoader module_{ErrorBoxModuleName};
    const Api* api_ = nullptr;
    bool tried_ = false;
};

} // namespace forms::errorbox
