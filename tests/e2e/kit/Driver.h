#pragma once

#include "xharness/Image.h"
#include "xharness/Process.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The one interface between the end-to-end checks and a place the program runs in: an X
// server, a Wayland compositor, Wine, a guest's console. The checks (CommonChecks) are
// written against it alone; a back-end implements Backend and Driver and nothing in the
// checks changes when one is added.
//
// A back-end translates; it keeps no model. What the program should show after a press is
// the checks' business (they step the tests' own oracle), so a back-end never decides whether
// a check passed, except where it cannot act at all.
namespace kit {

// Pointer buttons by what they are, not by a window system's number. The names follow QEMU's
// InputButton one to one (left, right, middle, side, extra, wheel-up, ...), so a guest's
// back-end maps them without a table of its own; X maps them to 1, 3, 2, 8, 9, 4, 5, 6, 7.
enum class Button { Left, Right, Middle, Side, Extra, WheelUp, WheelDown, WheelLeft, WheelRight };

// Keys are named by their XKB keysym names, as xkb_keysym_from_name takes them: "Tab",
// "Shift_L", "Control_L", "Alt_L", "Escape", "Return", "Right", "F1", "F10", "q". A back-end
// turns a name into what its input path wants (an X keysym, a wtype argument, a QMP qcode).
using Key = std::string;

// Which program a run starts: Veskora as it ships, or the test build whose right press
// throws from its handler (for the error box).
enum class Program { Veskora, Throwing };

// The acts not every back-end can perform. Backend::CannotDo says why not for one of them;
// the checks then print "NOT CHECKED: <reason>" for it instead of passing over it.
enum class Act {
    DoubleClick,        // a second press quick enough to count as a double click
    HeldKey,            // a key held down long enough to repeat
    Minimize,           // Minimize and Restore
    WindowManagerClose, // CloseFromWindowManager
    EndSession,         // EndSession
    ErrorBox,           // Program::Throwing, AwaitErrorBox and DismissErrorBox
};

// Thrown by an act a back-end cannot perform after all (the default of every optional act);
// the checks report it as NOT CHECKED with its message, never as passed.
class NotChecked : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One start of the program, driven with real input and read back as real pixels. It is
// stopped (by its pid, or whatever the back-end's equivalent is) when the object goes.
//
// Every act returns once its input is on its way to the program, in order with all input
// before it; none waits for the program's answer, which the checks wait for by reading the
// screen. Every wait inside a back-end is for a state under a generous bound (tests/e2e
// Bounds.h) and throws a std::exception saying what it saw when the bound passes.
class Driver {
  public:
    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    virtual ~Driver() = default;

    // Waits until input reaches the program: its window is up and, where the window system
    // has one, holds the keyboard focus with the pointer over it. Acts call it themselves
    // where they need it; a check calls it to time the wait apart from the act.
    virtual void AwaitReady() = 0;

    // A press and release of one button with the pointer in the middle of the program's
    // monitor (or where a platform's own check has moved it).
    virtual void Press(Button button) = 0;
    // Two presses close enough in time and place to be a double click (Act::DoubleClick).
    virtual void DoubleClick(Button button) = 0;
    // The keys of chord pressed in order and released in reverse: {"Escape"} is one tap,
    // {"Shift_L", "Tab"} is Shift+Tab.
    virtual void Tap(const std::vector<Key>& chord) = 0;
    // key pressed, held for the given time, released (Act::HeldKey): long enough, the window
    // system repeats it.
    virtual void Hold(const Key& key, std::chrono::milliseconds held) = 0;

    // The whole monitor the program covers, in device pixels, as the screen shows it now
    // (before the program's window is there too: the first-frame check reads from the
    // start). Image::Format says how a pixel word holds red, green and blue.
    [[nodiscard]] virtual xharness::Image Screen() = 0;

    // Whether the program still runs.
    [[nodiscard]] virtual bool Running() = 0;
    // Waits up to bound for the program to end; its status, or nothing while it still runs.
    virtual std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound) = 0;
    // What the program has written to standard error so far (for messages and checks).
    [[nodiscard]] virtual std::string StandardError() = 0;

    // The optional acts. Each throws NotChecked unless the back-end implements it.
    // Minimize: off the screen as from a task bar, the program still running. Restore: back,
    // as from the task-bar entry, with the keyboard focus.
    virtual void Minimize();
    virtual void Restore();
    // The window manager's or compositor's close (_NET_CLOSE_WINDOW, xdg_toplevel.close,
    // WM_CLOSE): the program must end with status 0.
    virtual void CloseFromWindowManager();
    // The user's session ends (SIGTERM from the session manager, Windows' log-off, the
    // guest's shutdown): the program must end with status 0.
    virtual void EndSession();
    // Waits until the error box of a throwing handler is up; then DismissErrorBox takes it
    // away the way a user does (Enter, or OK).
    virtual void AwaitErrorBox();
    virtual void DismissErrorBox();
};

// One place the program runs in, set up for a whole suite (a server with or without a window
// manager, a compositor, Wine's prefix and server, a guest), and the one way to start the
// program there.
class Backend {
  public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // Short, for the names of checks: "Xvfb 800x600, openbox", "sway 900x650 @2", "Wine".
    [[nodiscard]] virtual std::string Name() const = 0;
    // Starts the program and returns at once, before its window is up.
    [[nodiscard]] virtual std::unique_ptr<Driver> Start(Program program) = 0;
    // What the screen shows with no program of ours on it, in the format Driver::Screen
    // uses: the first frame may show only this or pattern 0.
    [[nodiscard]] virtual xharness::Image EmptyScreen() = 0;
    // Empty when this back-end can perform act; otherwise why not, e.g. "sway has no
    // minimized state". Asked before a check starts the program.
    [[nodiscard]] virtual std::string CannotDo(Act act) const = 0;
};

inline void Driver::Minimize() {
    throw NotChecked("this back-end cannot minimize");
}
inline void Driver::Restore() {
    throw NotChecked("this back-end cannot restore");
}
inline void Driver::CloseFromWindowManager() {
    throw NotChecked("this back-end has no window manager's close");
}
inline void Driver::EndSession() {
    throw NotChecked("this back-end cannot end the session");
}
inline void Driver::AwaitErrorBox() {
    throw NotChecked("this back-end cannot see the error box");
}
inline void Driver::DismissErrorBox() {
    throw NotChecked("this back-end cannot dismiss the error box");
}

} // namespace kit
