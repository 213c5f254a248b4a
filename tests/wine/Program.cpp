/*
 * Drives one running copy of the program from outside: input goes in through the X server's
 * pointer and keyboard, and results come back as window state, monitor pixels and exit status. The
 * constructor launches the process, WaitUntilReady must come before any input, and Close or
 * ExpectExitZero ends the run. The waits poll up to a bound and throw through Expect with what was
 * last seen. WaitForWindow stores the window that WaitForFocus relies on.
 */
#include "Program.h"

#include "CheckRunner.h"
#include "Expected.h"
#include "xharness/ClientWindows.h"
#include "xharness/Monitors.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cctype>

namespace wine {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

Program::Program(const Wine& wine, xharness::Desktop& desktop, const std::filesystem::path& exe,
                 TShow show)
    : desktop_(desktop), process_(wine.Launch(exe, {}, show)),
      instance_(Lower(exe.filename().string())), monitor_(xharness::PrimaryArea(desktop.X())) {}

xcb_window_t Program::WaitForWindow(std::chrono::milliseconds bound) {
    auto& x = desktop_.X();
    const bool found = xharness::WaitUntil(
        [&] {
            for (const auto window : xharness::ClientsOfClass(x, instance_)) {
                const auto area = x.Geometry(window);
                // A window of one pixel or less does not count, even when viewable.
                if (x.IsViewable(window) && area && area->Width > 1 && area->Height > 1) {
                    window_ = window;
                    return true;
                }
            }
            // An ended process stops the wait at once instead of using up the bound; found is then
            // true without a window, so the check below also looks at window_.
            return !process_->Running();
        },
        bound, std::chrono::milliseconds(5));
    Expect(found && window_ != XCB_WINDOW_NONE,
           process_->Running()
               ? "no viewable window of class " + instance_ + " within " +
                     std::to_string(bound.count()) +
                     " ms; its stderr so far: " + process_->StandardError()
               : "the program ended before showing a window: " + process_->Status()->Describe() +
                     "; stderr: " + process_->StandardError());
    return window_;
}

void Program::WaitUntilReady() {
    WaitForWindow();
    // The first screen gets the long start bound, not the shorter default meant for a change of
    // screen.
    WaitForScreen(0, StartBound);
    WaitForFocus();
}

void Program::WaitForFocus() {
    const auto& x = desktop_.X();
    // With focus on the pointer root, keys go to the window under the pointer. Click presses
    // wherever the pointer is, so it relies on this move too.
    desktop_.Pointer().MovePointer(monitor_.X + monitor_.Width / 2,
                                   monitor_.Y + monitor_.Height / 2);
    // Under a window manager the focus follows the first frame by some milliseconds, and a
    // key sent before it goes elsewhere.
    const auto top = xharness::TopLevelAncestor(x, window_);
    const bool focused = xharness::WaitUntil(
        [&] {
            const auto focus = x.InputFocus();
            if (!desktop_.HasWindowManager() && focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
                return true;
            }
            // The values up to POINTER_ROOT are not windows (0 is none, 1 the pointer root). The
            // focus may sit on a child, and a window manager may put the window in a frame, so the
            // top-level ancestors are compared.
            return focus > XCB_INPUT_FOCUS_POINTER_ROOT &&
                   xharness::TopLevelAncestor(x, focus) == top;
        },
        StartBound);
    Expect(focused, "the window did not get the keyboard focus; focus is on " +
                        std::to_string(x.InputFocus()));
    desktop_.SyncWindowManager();
}

void Program::WaitForScreen(int screen, std::chrono::milliseconds bound) {
    std::optional<std::string> mismatch;
    const bool shown = xharness::WaitUntil(
        [&] {
            // Each poll takes a new image; the last difference is kept for the message.
            mismatch = Mismatch(desktop_.X().GetImage(monitor_), screen);
            return !mismatch;
        },
        bound, std::chrono::milliseconds(5));
    // The message is built on success too, when mismatch is empty, hence value_or.
    Expect(shown, "after " + std::to_string(bound.count()) + " ms: " + mismatch.value_or(""));
}

void Program::Click(int button) {
    desktop_.Pointer().Click(button);
    desktop_.SyncWindowManager();
}

void Program::Tap(std::uint32_t keysym) {
    desktop_.Keyboard().Tap(keysym);
    desktop_.SyncWindowManager();
}

void Program::ExpectExitZero(const std::string& after, std::chrono::milliseconds bound) {
    const auto status = process_->WaitExit(bound);
    // Throws on a timeout, so status holds a value from here on.
    Expect(status.has_value(),
           "still running " + std::to_string(bound.count()) + " ms after " + after);
    Expect(status->IsSuccess(), "after " + after + " it ended with " + status->Describe() +
                                    "; stderr: " + process_->StandardError());
}

void Program::ExpectRunning(const std::string& after) {
    // A plain if, since Expect would have its message built, and Status() read, while the program
    // still runs.
    if (!process_->Running()) {
        throw CheckFailed("it ended after " + after + ": " + process_->Status()->Describe());
    }
}

void Program::Close() {
    Tap(XK_Escape);
    ExpectExitZero("Esc");
}

} // namespace wine
