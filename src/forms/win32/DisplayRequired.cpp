#include "forms/win32/DisplayRequired.h"

#include "forms/win32/WinApi.h"

namespace forms::win32 {

void TDisplayRequired::Follow(bool shown) {
    if (shown == held_) {
        return;
    }
    // ES_CONTINUOUS alone clears what the thread asked before.
    SetThreadExecutionState(shown ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
    held_ = shown;
}

} // namespace forms::win32
