#pragma once

#include "forms/wayland/Handles.h"

#include <string>

namespace forms::wayland {

// The launcher's activation token (XDG_ACTIVATION_TOKEN), handed back to the compositor with
// the first surface we show, so that a compositor that gives the keyboard only to windows a
// user asked for gives it to ours.
class TActivation {
  public:
    // Takes the token out of the environment, so that nothing started from here inherits it.
    TActivation();

    // The compositor offers xdg_activation_v1.
    void Bind(xdg_activation_v1* activation) { activation_.reset(activation); }
    // surface has shown its first frame (a compositor ignores requests for a surface not yet
    // mapped): activates it with the token, once.
    void Shown(wl_surface* surface);

  private:
    TWlPtr<xdg_activation_v1> activation_;
    std::string token_; // empty once used, or when the launcher gave none
};

} // namespace forms::wayland
