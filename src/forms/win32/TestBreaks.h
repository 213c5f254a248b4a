#pragma once

// Faults built in on purpose, only into the copies of the program that the Windows driver's
// own test runs to see its checks fail (tests/windows-driver); a shipped build defines none.
namespace forms::win32 {

#ifdef VESKORA_TEST_BREAK_FOREGROUND
inline constexpr bool BreakForeground = true; // never asks for the foreground, never topmost
#else
inline constexpr bool BreakForeground = false;
#endif

#ifdef VESKORA_TEST_BREAK_TASKBAR_ENTRY
inline constexpr bool BreakTaskBarEntry = true; // a tool window, no title, no icons
#else
inline constexpr bool BreakTaskBarEntry = false;
#endif

#ifdef VESKORA_TEST_BREAK_TAB
inline constexpr bool BreakTab = true; // a plain Tab closes it
#else
inline constexpr bool BreakTab = false;
#endif

} // namespace forms::win32
