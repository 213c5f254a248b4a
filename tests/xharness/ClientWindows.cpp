/*
 * Finds client windows by walking the window tree through a Connection and keeps no state between
 * calls. The class filter works on the list of top-level clients, and the wait repeats that filter
 * until a match is viewable, so a change to what counts as a client reaches all of them. The tree
 * can change during a walk; a window that vanishes simply yields no property and no children.
 */
#include "xharness/ClientWindows.h"

#include "xharness/Wait.h"

namespace xharness {

namespace {

// Depth first, testing the window before its children, so the outermost marked window on a branch
// is returned.
std::optional<xcb_window_t> MarkedBelow(Connection& connection, xcb_window_t window) {
    if (connection.GetProperty(window, "WM_STATE")) {
        return window;
    }
    for (const auto child : connection.Children(window)) {
        if (const auto found = MarkedBelow(connection, child)) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<xcb_window_t> TopLevelClients(Connection& connection) {
    std::vector<xcb_window_t> marked;
    std::vector<xcb_window_t> classed;
    for (const auto child : connection.Children(connection.Root())) {
        if (const auto client = MarkedBelow(connection, child)) {
            marked.push_back(*client);
        } else if (connection.GetProperty(child, "WM_CLASS")) {
            classed.push_back(child);
        }
    }
    // Any marked window means a window manager runs; its own windows carry WM_CLASS too.
    return marked.empty() ? classed : marked;
}

// A direct child of the root is returned as it is. A parent of None, from a failed query or the
// root itself, also ends the climb.
xcb_window_t TopLevelAncestor(const Connection& connection, xcb_window_t window) {
    for (;;) {
        const xcb_window_t parent = connection.Parent(window);
        if (parent == connection.Root() || parent == XCB_WINDOW_NONE) {
            return window;
        }
        window = parent;
    }
}

std::optional<WindowClass> ClassOf(Connection& connection, xcb_window_t window) {
    const auto text = connection.GetText(window, "WM_CLASS");
    if (!text) {
        return std::nullopt;
    }
    // "xterm\0XTerm\0" splits at 5 into "xterm" and, once the closing null is dropped, "XTerm".
    // Without any null the whole text is the instance.
    const auto split = text->find('\0');
    WindowClass names;
    names.Instance = text->substr(0, split);
    if (split != std::string::npos) {
        names.Class = text->substr(split + 1);
        if (!names.Class.empty() && names.Class.back() == '\0') {
            names.Class.pop_back();
        }
    }
    return names;
}

std::vector<xcb_window_t> ClientsOfClass(Connection& connection, const std::string& instance) {
    std::vector<xcb_window_t> found;
    for (const auto window : TopLevelClients(connection)) {
        const auto names = ClassOf(connection, window);
        if (names && names->Instance == instance) {
            found.push_back(window);
        }
    }
    return found;
}

std::optional<xcb_window_t> WaitForClient(Connection& connection, const std::string& instance,
                                          std::chrono::milliseconds timeout) {
    std::optional<xcb_window_t> client;
    // client is set only together with a true result, so after a timeout it is still empty.
    WaitUntil(
        [&] {
            for (const auto window : ClientsOfClass(connection, instance)) {
                if (connection.IsViewable(window)) {
                    client = window;
                    return true;
                }
            }
            return false;
        },
        timeout, std::chrono::milliseconds(5));
    return client;
}

} // namespace xharness
