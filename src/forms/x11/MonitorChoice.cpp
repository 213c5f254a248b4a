/*
 * Picks one rectangle from the outputs in three passes of falling preference, each taking the
 * first match in the span's order. Each pass skips empty bounds, so a primary output that is
 * switched off loses to a lit one.
 */
#include "forms/x11/MonitorChoice.h"

#include <algorithm>

namespace forms::x11 {

TRect ChooseMonitor(std::span<const TOutputInfo> outputs, const TRect& screen) {
    auto lit = [](const TOutputInfo& o) { return !o.Bounds.IsEmpty(); };
    auto primary = [&](const TOutputInfo& o) { return lit(o) && o.Primary; };
    auto atOrigin = [&](const TOutputInfo& o) {
        return lit(o) && o.Bounds.Left == 0 && o.Bounds.Top == 0;
    };
    if (auto it = std::ranges::find_if(outputs, primary); it != outputs.end()) {
        return it->Bounds;
    }
    if (auto it = std::ranges::find_if(outputs, atOrigin); it != outputs.end()) {
        return it->Bounds;
    }
    if (auto it = std::ranges::find_if(outputs, lit); it != outputs.end()) {
        return it->Bounds;
    }
    return screen;
}

} // namespace forms::x11
