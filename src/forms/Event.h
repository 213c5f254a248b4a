#pragma once

#include "forms/Rect.h"
#include "forms/Types.h"

namespace forms {

// What a window system delivers, already translated from its own events.
enum class TEventKind {
    MouseDown,    // Button, Shift, Pos: only left, right and middle presses become one
    KeyDown,      // Key, Shift: every key press, auto-repeat and lone modifiers included
    Paint,        // Area: the system has just erased Area in the background colour
    CloseRequest, // the user or the system asks Window to close; NoHandle means the application
    BoxDismissed, // Window is an error box that the user has dismissed
    EndSession,   // the session ends: the application terminates
};

// Built only through the named constructors below, so that every window system fills the
// same fields for the same kind.
struct TEvent {
    TEventKind Kind = TEventKind::Paint;
    THandle Window = NoHandle;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    TPoint Pos;
    Word Key = 0;
    TRect Area;

    [[nodiscard]] static TEvent MouseDown(THandle window, TMouseButton button, TShiftState shift,
                                          TPoint pos) {
        TEvent e(TEventKind::MouseDown, window);
        e.Button = button;
        e.Shift = shift;
        e.Pos = pos;
        return e;
    }
    [[nodiscard]] static TEvent KeyDown(THandle window, Word key, TShiftState shift) {
        TEvent e(TEventKind::KeyDown, window);
        e.Key = key;
        e.Shift = shift;
        return e;
    }
    [[nodiscard]] static TEvent Paint(THandle window, const TRect& area) {
        TEvent e(TEventKind::Paint, window);
        e.Area = area;
        return e;
    }
    [[nodiscard]] static TEvent Close(THandle window) { return {TEventKind::CloseRequest, window}; }
    [[nodiscard]] static TEvent BoxDismissed(THandle box) {
        return {TEventKind::BoxDismissed, box};
    }
    [[nodiscard]] static TEvent EndSession() { return {TEventKind::EndSession, NoHandle}; }

    TEvent() = default;

  private:
    TEvent(TEventKind kind, THandle window) : Kind(kind), Window(window) {}
};

} // namespace forms
