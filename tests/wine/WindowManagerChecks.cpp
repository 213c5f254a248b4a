/*
 * Acts as a task bar would on the running program, by sending client messages to the X root
 * window, and checks that the program follows. Each check starts its own program on the shared
 * desktop and sees it end before returning, by Close or by expecting exit status 0. The minimizing
 * checks find the client to restore through its WM_STATE property, and the end-of-session check
 * goes through Wine's own tool instead of the window manager.
 */
#include "Checks.h"
#include "Expected.h"
#include "Program.h"
#include "xharness/ClientWindows.h"
#include "xharness/Wait.h"

namespace wine {

namespace {

constexpr std::uint32_t IconicState = 3;
// The source indication in _NET messages; it marks the request as a pager's, that is, a direct act
// of the user and not the application's own wish.
constexpr std::uint32_t SourcePager = 2;

bool Iconic(xharness::Connection& x, xcb_window_t window) {
    // A client without the property, or with an empty one, counts as not iconic; the first word
    // holds the state.
    const auto state = x.GetProperty(window, "WM_STATE");
    return state && !state->Words().empty() && state->Words()[0] == IconicState;
}

// The entry a task bar restores: the program's client that the window manager holds iconic.
xcb_window_t WaitForIconic(xharness::Connection& x, const std::string& instance) {
    xcb_window_t found = XCB_WINDOW_NONE;
    const bool iconic = xharness::WaitUntil(
        [&] {
            for (const auto client : xharness::ClientsOfClass(x, instance)) {
                if (Iconic(x, client)) {
                    found = client;
                    return true;
                }
            }
            return false;
        },
        StartBound);
    // On a timeout the clients are listed afresh with size, visibility and whether WM_STATE
    // exists, which tells a window that was never managed from one that is managed but not iconic.
    if (!iconic) {
        std::string seen;
        for (const auto client : xharness::ClientsOfClass(x, instance)) {
            const auto area = x.Geometry(client);
            seen.append(" ").append(std::to_string(client));
            if (area) {
                seen.append(" ").append(area->Describe());
            }
            seen.append(x.IsViewable(client) ? " viewable" : " unmapped");
            seen.append(x.GetProperty(client, "WM_STATE") ? "" : " (not managed)");
        }
        throw CheckFailed("no window of class " + instance +
                          " iconified by the window manager (a task-bar entry to restore); saw" +
                          seen);
    }
    return found;
}

// Minimized through the window manager (as from the task bar) and restored from the entry the
// window manager then holds iconic: the screen survives.
void MinimizeRestore(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    const auto window = program.WaitForWindow();
    program.WaitUntilReady();
    // Five right clicks lead from screen 0 to screen 5, a state that a restarted or reset program
    // could not show after the restore.
    for (int i = 0; i < 5; ++i) {
        program.Click(3);
    }
    program.WaitForScreen(5);
    auto& x = desktop.X();
    x.SendToRoot(window, "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
    Expect(xharness::WaitUntil([&] { return !x.IsViewable(window); }, ChangeBound),
           "still viewable after WM_CHANGE_STATE Iconic");
    // Being unmapped does not prove that the window manager has recorded the iconic state, so that
    // is awaited separately before the restore is asked for.
    const auto entry = WaitForIconic(x, program.Instance());
    x.SendToRoot(entry, "_NET_ACTIVE_WINDOW", {SourcePager, 0, 0, 0, 0});
    program.WaitForScreen(5);
    // Wine's window takes input only once it has the focus, so a click sent on the drawn screen
    // alone could be lost.
    program.WaitForFocus();
    program.Click(3);
    program.WaitForScreen(6);
    program.Close();
}

// Started from a shortcut set to run minimized: nothing shows until it is restored, and then
// the screen covers the monitor.
void StartedMinimized(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program, TShow::Minimized);
    auto& x = desktop.X();
    const auto window = WaitForIconic(x, program.Instance());
    const auto blue = x.Format().FromRgb(ScreenRgb[0]);
    const auto centre = program.Monitor();
    // One pixel in the middle is enough: on a 1920x1080 monitor at 0,0 it is the one at 960,540.
    const auto pixel =
        x.GetImage({centre.X + centre.Width / 2, centre.Y + centre.Height / 2, 1, 1});
    Expect(pixel.Pixels[0] != blue, "screen 0 shows while minimized");
    x.SendToRoot(window, "_NET_ACTIVE_WINDOW", {SourcePager, 0, 0, 0, 0});
    program.WaitForScreen(0, StartBound);
    program.WaitUntilReady();
    program.Click(3);
    program.WaitForScreen(1);
    program.Close();
}

// The window manager's close (as from the task bar's menu) ends it with status 0.
void WindowManagerClose(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    const auto window = program.WaitForWindow();
    program.WaitUntilReady();
    // Here the timestamp comes first and the source second, the reverse of _NET_ACTIVE_WINDOW.
    desktop.X().SendToRoot(window, "_NET_CLOSE_WINDOW", {0, SourcePager, 0, 0, 0});
    program.ExpectExitZero("_NET_CLOSE_WINDOW");
}

// Waits for the program to be ready first, so that the log-off meets a running window and not a
// program still starting.
void EndOfSession(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    program.WaitUntilReady();
    // Wine's own log-off: WM_QUERYENDSESSION and WM_ENDSESSION to every window.
    const auto ended = wine.RunTool("wineboot", {"--end-session"}, ExitBound);
    Expect(ended.IsSuccess(), "wineboot --end-session: " + ended.Describe());
    program.ExpectExitZero("the end of the session");
}

} // namespace

void AddWindowManagerChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                            const Builds& builds) {
    checks.Run("minimize and restore keep the screen",
               [&] { MinimizeRestore(wine, desktop, builds); });
    checks.Run("started minimized, restored, covers the monitor with screen 0",
               [&] { StartedMinimized(wine, desktop, builds); });
    checks.Run("the window manager's close ends it with status 0",
               [&] { WindowManagerClose(wine, desktop, builds); });
}

// The log-off reaches every window in the prefix, not only this check's program, so its place
// among other checks sharing that prefix matters.
void AddEndOfSessionCheck(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                          const Builds& builds) {
    checks.Run("the end of the session ends it with status 0",
               [&] { EndOfSession(wine, desktop, builds); });
}

} // namespace wine
