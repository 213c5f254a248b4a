#pragma once

#include "forms/WindowSystem.h"
#include "forms/x11/Atoms.h"
#include "forms/x11/PropertyWriter.h"

namespace forms::x11 {

// Everything a window manager and task bar read from a top-level window, written before it is
// mapped: names, class, process, protocols, placement, no decorations, fullscreen, icon.
void WriteWindowProperties(const TPropertyWriter& writer, const TAtoms& atoms,
                           const TWindowParams& params, const TRect& bounds);

} // namespace forms::x11
