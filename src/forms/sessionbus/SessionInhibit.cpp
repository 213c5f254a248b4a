#include "forms/sessionbus/SessionInhibit.h"

#include <cstdlib>

namespace forms::sessionbus {

// Without a bus named there is nobody to ask, and the module is never loaded.
const TIdleInhibitApi* TSessionInhibit::Api() {
    if (!tried_) {
        tried_ = true;
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); // NOLINT(concurrency-mt-unsafe)
        if (bus != nullptr && *bus != '\0') {
            api_ = module_.EntryApi<TIdleInhibitApi>(TIdleInhibitApi::EntryName,
                                                     TIdleInhibitApi::CurrentVersion);
        }
    }
    return api_;
}

void TSessionInhibit::Hold(bool on) {
    if (on && inhibition_ == nullptr) {
        if (const auto* api = Api()) {
            inhibition_ = api->Inhibit("Veskora", "A monitor test is showing");
        }
    } else if (!on && inhibition_ != nullptr) {
        api_->Release(inhibition_);
        inhibition_ = nullptr;
    }
}

} // namespace forms::sessionbus
