#pragma once

#include "forms/WindowSystem.h"
#include "forms/xcb/Atoms.h"
#include "forms/xcb/PropertyWriter.h"

namespace forms::x11 {

// Everything a window manager and task bar read from a top-level window, written before it is
// mapped: names, class, process, protocols, placement, no decorations, fullscreen, icon.
void WriteWindowProperties(const xcb::TPropertyWriter& writer, const xcb::TAtoms& atoms,
                           const TWindowParams& params, const TRect& bounds);

} // namespace forms::x11
