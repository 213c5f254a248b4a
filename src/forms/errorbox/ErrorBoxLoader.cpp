/*
 * Opens the module's entry on the first call and remembers the result, even a failure.
 */
#include "forms/errorbox/ErrorBoxLoader.h"

namespace forms::errorbox {

const TErrorBoxApi* TErrorBoxLoader::Api() {
    if (!tried_) {
        tried_ = true;
        api_ = module_.EntryApi<TErrorBoxApi>(ErrorBoxEntryName, ErrorBoxApiVersion);
    }
    return api_;
}

} // namespace forms::errorbox
