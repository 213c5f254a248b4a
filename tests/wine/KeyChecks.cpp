#include "Checks.h"
#include "Program.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <thread>
#include <vector>

namespace wine {

namespace {

struct ClosingKey {
    const char* Name;
    std::vector<std::uint32_t> Held; // pressed first and released after the key
    std::uint32_t Key;
};

// Each ends the program on its own; a modifier is a key-down of its own, so a combination
// closes it with its first key.
const std::vector<ClosingKey>& ClosingKeys() {
    static const std::vector<ClosingKey> keys = {
        {"Ctrl+Tab", {XK_Control_L}, XK_Tab},
        {"Shift", {}, XK_Shift_L},
        {"Alt", {}, XK_Alt_L},
        {"F10", {}, XK_F10},
        {"F1", {}, XK_F1},
        {"Esc", {}, XK_Escape},
        {"Enter", {}, XK_Return},
        {"Left arrow", {}, XK_Left},
    };
    return keys;
}

void Closes(const Wine& wine, xharness::Desktop& desktop, const Builds& builds,
            const ClosingKey& key) {
    Program program(wine, desktop, builds.Program);
    program.WaitUntilReady();
    auto& keyboard = desktop.Keyboard();
    for (const auto held : key.Held) {
        keyboard.KeyDown(held);
    }
    keyboard.Tap(key.Key);
    const std::vector<std::uint32_t> releasing(key.Held.rbegin(), key.Held.rend());
    for (const auto held : releasing) {
        keyboard.KeyUp(held);
    }
    program.ExpectExitZero(key.Name);
}

// A plain Tab tapped, then held long enough to repeat, leaves it open on its screen.
void TabStaysOpen(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    program.WaitUntilReady();
    program.Click(3);
    program.WaitForScreen(1);
    program.Tap(XK_Tab);
    desktop.Keyboard().KeyDown(XK_Tab);
    // Past the server's repeat delay, so that repeats arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    desktop.Keyboard().KeyUp(XK_Tab);
    std::this_thread::sleep_for(StaysOpenWait);
    program.ExpectRunning("Tab tapped and held");
    program.WaitForScreen(1, std::chrono::milliseconds(0));
    // And it still answers.
    program.Click(3);
    program.WaitForScreen(2);
    program.Close();
}

} // namespace

void AddKeyChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                  const Builds& builds) {
    checks.Run("plain Tab tapped and held leaves it open",
               [&] { TabStaysOpen(wine, desktop, builds); });
    for (const auto& key : ClosingKeys()) {
        checks.Run(std::string(key.Name) + " closes it with status 0",
                   [&] { Closes(wine, desktop, builds, key); });
    }
}

} // namespace wine
