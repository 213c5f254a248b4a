#pragma once

#include "forms/Rect.h"
#include "forms/Types.h"

namespace forms {

// What a window system delivers, already translated from its own events.
enum class TEventKind {
    MouseDown,    // Button, Shift, Pos: only left, right and middle presses become one
    KeyDown,      // Key, Shift: every key press, auto-repeat and lone modifiers included
    Paint,        // Area: the system has just erased Area in the background colour
    Resize,       // Size: the client area has a new size
    CloseRequest, // the user or the system asks Window to close; NoHandle means the application
    BoxDismissed, // Window is an error box that the user has dismissed
    EndSession,   // the session ends: the application terminates
};

struct TEvent {
    TEventKind Kind = TEventKind::Paint;
    THandle Window = NoHandle;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    TPoint Pos;
    Word Key = 0;
    TRect Area;
    TSize Size;
};

} // namespace forms
