/*
 * Holds the token from construction until the first Shown call that finds the activation object
 * bound; earlier calls leave it unspent.
 */
#include "forms/wayland/Activation.h"

#include "forms/posix/TakeEnvironment.h"

namespace forms::wayland {

TActivation::TActivation() : token_(posix::TakeEnvironment("XDG_ACTIVATION_TOKEN")) {}

void TActivation::Shown(wl_surface* surface) {
    if (token_.empty() || !activation_) {
        return;
    }
    xdg_activation_v1_activate(activation_.get(), token_.c_str(), surface);
    token_.clear();
}

} // namespace forms::wayland
