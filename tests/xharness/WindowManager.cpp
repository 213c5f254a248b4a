/*
 * Starts openbox on a given display and lets a test wait for it to catch up. The constructor goes
 * through stages: openbox announces itself through window properties, then proves that it manages
 * a mapped window, and only then is the lasting probe_ window created. Sync uses probe_ for its
 * round trips over the caller's connection, which is held by reference and must stay valid as long
 * as Sync is called.
 */
#include "xharness/WindowManager.h"

#include "xharness/FindExecutable.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <stdexcept>

namespace xharness {

namespace {

bool Announced(Connection& connection) {
    const auto check = connection.GetProperty(connection.Root(), "_NET_SUPPORTING_WM_CHECK");
    if (!check || check->Words().empty()) {
        return false;
    }
    // The root property alone is not enough: the window it names must also carry a name.
    return connection.GetProperty(check->Words().front(), "_NET_WM_NAME").has_value();
}

bool InClientList(Connection& connection, xcb_window_t window) {
    const auto list = connection.GetProperty(connection.Root(), "_NET_CLIENT_LIST");
    if (!list) {
        return false;
    }
    const auto words = list->Words();
    return std::find(words.begin(), words.end(), window) != words.end();
}

// openbox announces itself before it handles requests, and a map requested in between is
// lost. So a probe window of ours is mapped (again, if need be) until openbox takes it on.
void WaitUntilManaging(Connection& connection) {
    auto* c = connection.Raw();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each probe is given longer than the one before: a loaded openbox may be slow to answer.
    auto patience = std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < deadline) {
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, connection.Root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, probe);
        connection.Sync();
        const bool managed = WaitUntil([&] { return InClientList(connection, probe); }, patience);
        // The waits run 300, 600, 1200, 2400, 4800 and then 5000 ms.
        patience = std::min(patience * 2, std::chrono::milliseconds(5000));
        xcb_destroy_window(c, probe);
        connection.Sync();
        if (managed) {
            // Lets the destroyed probe leave the client list before tests look at it. The result
            // is not checked, so a timeout here is no error.
            WaitUntil([&] { return !InClientList(connection, probe); },
                      std::chrono::milliseconds(20000));
            return;
        }
    }
    throw std::runtime_error("openbox never took on a window");
}

} // namespace

WindowManager::WindowManager(Connection& connection, const std::string& display)
    : connection_(connection) {
    ProcessLaunch launch;
    launch.Path = FindExecutable("openbox");
    launch.Args = {"--sm-disable"};
    // home_ is declared before process_, so it exists by now and is removed only after openbox has
    // been stopped.
    launch.Env.Set("DISPLAY", display)
        .Set("HOME", home_.Path().string())
        .Set("XDG_CONFIG_HOME", (home_ / "config").string())
        .Set("XDG_CACHE_HOME", (home_ / "cache").string())
        .Set("XDG_DATA_HOME", (home_ / "data").string());
    process_ = std::make_unique<Process>(launch);
    // The wait also ends when the process dies, so an early exit is reported at once and not after
    // 30 seconds.
    if (!WaitUntil([&] { return Announced(connection) || !process_->Running(); },
                   std::chrono::milliseconds(30000), std::chrono::milliseconds(10)) ||
        !process_->Running()) {
        throw std::runtime_error("openbox did not start:\n" + process_->StandardError());
    }
    WaitUntilManaging(connection);
    probe_ = xcb_generate_id(connection.Raw());
    xcb_create_window(connection.Raw(), XCB_COPY_FROM_PARENT, probe_, connection.Root(), -10, -10,
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    connection.Sync();
}

void WindowManager::Sync() {
    const xcb_atom_t extents = connection_.Atom("_NET_FRAME_EXTENTS");
    // The previous answer has to go first, or the wait below would find it and return before
    // openbox had handled this request.
    xcb_delete_property(connection_.Raw(), probe_, extents);
    connection_.SendToRoot(probe_, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
    if (!WaitUntil(
            [&] { return connection_.GetProperty(probe_, "_NET_FRAME_EXTENTS").has_value(); },
            std::chrono::milliseconds(20000), std::chrono::milliseconds(0))) {
        throw std::runtime_error("openbox did not answer _NET_REQUEST_FRAME_EXTENTS");
    }
}

WindowManager::~WindowManager() {
    process_->Stop();
}

} // namespace xharness
