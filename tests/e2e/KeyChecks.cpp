/*
 * Checks what the keyboard does to a running program: a held Tab leaves it open, while each chord
 * in ClosingKeys ends it with status 0. Each check starts a fresh run, waits until input reaches
 * the window and then sends key events through the desktop's keyboard. AddKeyChecks covers Tab and
 * the whole table, AddOneKeyCheck a single entry of it.
 */
#include "CheckFailure.h"
#include "Checks.h"
#include "ProgramUnderTest.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <thread>
#include <vector>

namespace e2e {

namespace {

struct KeyCase {
    const char* Name;
    std::vector<std::uint32_t> Chord; // pressed in order, released in reverse
};

// The table is static, so references to its entries stay valid after the call. Its order matters:
// AddOneKeyCheck picks an entry by index.
const std::array<KeyCase, 10>& ClosingKeys() {
    static const std::array<KeyCase, 10> keys = {{
        {"Shift", {XK_Shift_L}},
        {"Ctrl", {XK_Control_L}},
        {"Alt", {XK_Alt_L}},
        {"Shift+Tab", {XK_Shift_L, XK_Tab}},
        {"Esc", {XK_Escape}},
        {"Enter", {XK_Return}},
        {"Right arrow", {XK_Right}},
        {"F1", {XK_F1}},
        {"F10", {XK_F10}},
        {"letter q", {XK_q}},
    }};
    return keys;
}

// Keys go to the focused window, so only once it has the focus.
void ReadyForKeys(ProgramUnderTest& run) {
    run.ExpectPattern();
    run.ReadyForInput();
}

// A held key repeats only when repeat is on both for the keyboard and for that key.
bool AutoRepeatOn(xharness::Desktop& desktop, std::uint32_t keysym) {
    auto* c = desktop.X().Raw();
    // The reply is allocated by xcb and freed here; it is null if the request fails, which then
    // counts as no auto-repeat.
    auto* control = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    const unsigned code = desktop.Keyboard().KeycodeOf(keysym);
    // One bit per keycode, eight to a byte: keycode 23 is bit 7 of byte 2.
    const bool on = control != nullptr && control->global_auto_repeat != 0 &&
                    (control->auto_repeats[code / 8] & (1U << (code % 8))) != 0;
    std::free(control);
    return on;
}

void PressChord(xharness::Desktop& desktop, const std::vector<std::uint32_t>& chord) {
    for (const auto key : chord) {
        desktop.Keyboard().KeyDown(key);
    }
    // Shift+Tab becomes Shift down, Tab down, Tab up, Shift up, so Tab is also released with Shift
    // still held.
    std::for_each(chord.rbegin(), chord.rend(),
                  [&](std::uint32_t key) { desktop.Keyboard().KeyUp(key); });
}

void ExpectKeyCloses(xharness::Desktop& desktop, const SuiteContext& context, const KeyCase& key) {
    ProgramUnderTest run(desktop, context.Program);
    ReadyForKeys(run);
    PressChord(desktop, key.Chord);
    run.ExpectCleanExit();
}

} // namespace

void AddKeyChecks(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context) {
    table.Run("Tab held 1 s with auto-repeat leaves it open, a press after it steps", [&] {
        ProgramUnderTest run(desktop, context.Program);
        ReadyForKeys(run);
        // If the server did not repeat, a second of holding would be one plain press and the check
        // would say nothing about repeats.
        Expect(AutoRepeatOn(desktop, XK_Tab), "the server does not repeat Tab");
        desktop.Keyboard().KeyDown(XK_Tab);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        desktop.Keyboard().KeyUp(XK_Tab);
        // Presses reach it after the key, in order: once the right press shows, Tab is past.
        run.Click(3);
        run.ExpectPattern();
        Expect(run.Process().Running(), "it ended after Tab: " + run.Process().StandardError());
    });
    for (const auto& key : ClosingKeys()) {
        table.Run(std::string(key.Name) + " closes it with status 0",
                  [&] { ExpectKeyCloses(desktop, context, key); });
    }
}

void AddOneKeyCheck(CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context) {
    // Index 4, counted from 0, is Esc; an entry added before it in the table would change the key
    // checked here.
    const auto& key = ClosingKeys()[4];
    table.Run(std::string(key.Name) + " closes it with status 0",
              [&] { ExpectKeyCloses(desktop, context, key); });
}

} // namespace e2e
