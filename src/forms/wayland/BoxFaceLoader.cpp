/*
 * Asks the module for its interface once and keeps the answer, null included.
 */
#include "forms/wayland/BoxFaceLoader.h"

namespace forms::wayland {

const TBoxFaceApi* TBoxFaceLoader::Api() {
    if (!tried_) {
        tried_ = true;
        api_ = module_.EntryApi<TBoxFaceApi>(BoxFaceEntryName, BoxFaceApiVersion);
    }
    return api_;
}

} // namespace forms::wayland
