/*
 * Looks the module's interface up once and remembers the result, so a failure is not retried.
 */
#include "forms/x11/ErrorBoxLoader.h"

namespace forms::x11 {

const TErrorBoxApi* TErrorBoxLoader::Api() {
    if (!tried_) {
        tried_ = true;
        api_ = module_.EntryApi<TErrorBoxApi>(ErrorBoxEntryName, ErrorBoxApiVersion);
    }
    return api_;
}

} // namespace forms::x11
