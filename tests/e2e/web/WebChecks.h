#pragma once

#include "WebBackend.h"
#include "kit/CheckTable.h"

namespace web_e2e {

// The browser's own checks beside the kit's table: full screen on the first press, the
// context menu and the side buttons, a resize redrawing the grid, the end page, touch halves.
void AddWebChecks(kit::CheckTable& table, WebBackend& backend);

} // namespace web_e2e
