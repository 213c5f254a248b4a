#pragma once

// The interface of the console module, a shared object loaded only when the program runs on a
// text console, so that the mode-setting, input and seat libraries it needs cost a start on X
// or Wayland nothing. The module holds the devices (the seat, the display's mode setting, the
// input devices, the pointer's cursor plane); what their input means, and every window, is the
// program's side (TConsoleWindowSystem). Nothing throws across it: a failure is a false or
// null answer with its reason in the caller's problem buffer.

#include "forms/Rect.h"

#include <cstddef>
#include <cstdint>

namespace forms::console {

struct TConsoleOpenRequest {
    const char* CursorTheme; // the pointer's theme; nullptr or empty: the default one
    std::uint32_t CursorSize;
    char* Problem; // why it could not be opened, NUL-terminated
    std::size_t ProblemSize;
};

enum class TConsoleInputKind : std::uint32_t {
    Key,     // Code: an evdev key code
    Button,  // Code: an evdev button code; X, Y: where the pointer is
    Resumed, // the seat came back after a console switch: the screen is shown again
};

struct TConsoleInput {
    TConsoleInputKind Kind;
    std::uint32_t Code;
    bool Pressed;
    std::int32_t X;
    std::int32_t Y;
};

// The frame to draw next: XRGB8888 words, Stride bytes a row.
struct TConsoleFrame {
    std::uint32_t* Pixels;
    std::int32_t Width;
    std::int32_t Height;
    std::int32_t Stride;
};

struct TConsoleApi {
    static constexpr const char* EntryName = "veskora_console_api";
    static constexpr std::uint32_t CurrentVersion = 1;

    std::uint32_t Version;

    // Takes the seat, the display the console is on and the input devices; nullptr when it
    // cannot, with the reason in request->Problem. Nothing is shown until the first Present.
    void* (*Open)(const TConsoleOpenRequest* request);
    // Puts the console's own mode back and gives up every device and the seat.
    void (*Close)(void* console);
    TSize (*Size)(const void* console);
    // The descriptors to wait on for Dispatch; at most max of them, the count returned.
    int (*Fds)(const void* console, int* fds, int max);
    // Handles whatever the devices have ready, without waiting, and hands out up to max inputs
    // (count returned; call again while it is max); -1 when the display is lost or broken.
    int (*Dispatch)(void* console, TConsoleInput* inputs, int max, char* problem,
                    std::size_t problemSize);
    // The buffer to draw the next frame in, whole; false when there is none.
    bool (*BeginFrame)(void* console, TConsoleFrame* frame);
    // Shows the frame begun last; false when the display is lost.
    bool (*Present)(void* console, char* problem, std::size_t problemSize);
    // Moves to virtual terminal vt (Ctrl+Alt+F<vt>), as the keyboard would have in text mode.
    void (*SwitchTerminal)(void* console, int vt);
};

inline constexpr const char* ConsoleModuleName = "libveskora_console.so";

} // namespace forms::console
