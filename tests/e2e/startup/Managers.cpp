/*
 * Starts a real window manager on the test desktop with a home directory of its own, and hands it
 * out once it has taken on a window. Openbox and Mutter prepare the configuration and environment,
 * then Start launches the process, waits for its announcement on the root window and lets
 * WaitUntilManaging prove that it handles map requests. Start then creates probe_, which Sync uses
 * afterwards to wait for the manager to catch up. A failed start throws, and the destructor stops
 * whatever was already running.
 */
#include "Managers.h"

#include "xharness/FindExecutable.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace startup_e2e {

namespace {

constexpr auto StartBound = std::chrono::milliseconds(30000);

bool InClientList(xharness::Connection& x, xcb_window_t window) {
    const auto list = x.GetProperty(x.Root(), "_NET_CLIENT_LIST");
    // Without the property, no manager has published a list yet, which counts as not managed.
    if (!list) {
        return false;
    }
    const auto words = list->Words();
    return std::find(words.begin(), words.end(), window) != words.end();
}

} // namespace

Manager::Manager(xharness::Desktop& desktop, std::string name)
    : desktop_(desktop), name_(std::move(name)) {}

std::unique_ptr<Manager> Manager::Openbox(xharness::Desktop& desktop, bool focusNew) {
    std::unique_ptr<Manager> manager(
        new Manager(desktop, focusNew ? "openbox" : "openbox, focusNew=no"));
    std::ifstream stock("/etc/xdg/openbox/rc.xml");
    std::stringstream text;
    text << stock.rdbuf();
    std::string config = text.str();
    const std::string shipped = "<focusNew>yes</focusNew>";
    // Searched for even when focusNew is true and the text stays the same, so that both variants
    // are known to start from the same setting. A stock file that cannot be read leaves config
    // empty and fails here too.
    const auto at = config.find(shipped);
    if (at == std::string::npos) {
        throw std::runtime_error("openbox's stock rc.xml has no " + shipped);
    }
    config.replace(at, shipped.size(), focusNew ? shipped : "<focusNew>no</focusNew>");
    const auto path = manager->home_ / "rc.xml";
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before openbox reads it.
    std::ofstream(path) << config;
    xharness::Environment env = desktop.ProgramEnvironment();
    env.Set("HOME", manager->home_.Path().string())
        .Set("XDG_CONFIG_HOME", (manager->home_ / "config").string())
        .Set("XDG_CACHE_HOME", (manager->home_ / "cache").string());
    manager->Start(xharness::FindExecutable("openbox"),
                   {"--sm-disable", "--config-file", path.string()}, env);
    return manager;
}

std::unique_ptr<Manager> Manager::Mutter(xharness::Desktop& desktop) {
    std::unique_ptr<Manager> manager(new Manager(desktop, "mutter"));
    const auto runtime = manager->home_ / "runtime";
    std::filesystem::create_directory(runtime);
    // The XDG rules ask for a runtime directory that its owner alone can access.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string bus = "unix:path=" + (runtime / "bus").string();
    xharness::ProcessLaunch daemon;
    daemon.Path = xharness::FindExecutable("dbus-daemon");
    daemon.Args = {"--session", "--nofork", "--nopidfile", "--address=" + bus};
    // Stored in the manager at once, so that a throw further down still stops the daemon through
    // the destructor.
    manager->bus_ = std::make_unique<xharness::Process>(daemon);
    // The socket's file appears when the daemon binds its address; mutter is started after that
    // because it is given this bus.
    if (!xharness::WaitUntil([&] { return std::filesystem::exists(runtime / "bus"); },
                             StartBound)) {
        throw std::runtime_error("the session bus for mutter did not start");
    }
    xharness::Environment env = desktop.ProgramEnvironment();
    env.Set("HOME", manager->home_.Path().string())
        .Set("XDG_RUNTIME_DIR", runtime.string())
        .Set("XDG_CONFIG_HOME", (manager->home_ / "config").string())
        .Set("DBUS_SESSION_BUS_ADDRESS", bus)
        .Unset("WAYLAND_DISPLAY");
    manager->Start(xharness::FindExecutable("mutter"), {"--x11", "--replace", "--sm-disable"}, env);
    return manager;
}

Manager::~Manager() {
    // The manager stops before the bus it may be connected to. Either pointer can be empty:
    // openbox has no bus, and a factory may throw before Start.
    if (process_) {
        process_->Stop();
    }
    if (bus_) {
        bus_->Stop();
    }
}

void Manager::Start(const std::string& path, const std::vector<std::string>& args,
                    xharness::Environment env) {
    xharness::ProcessLaunch launch;
    launch.Path = path;
    launch.Args = args;
    launch.Env = std::move(env);
    process_ = std::make_unique<xharness::Process>(launch);
    auto& x = desktop_.X();
    const bool announced = xharness::WaitUntil(
        [&] {
            // An early end of the process also finishes the wait, so a failed start is reported
            // without using up StartBound. That is why Running is asked again below.
            return !process_->Running() ||
                   x.GetProperty(x.Root(), "_NET_SUPPORTING_WM_CHECK").has_value();
        },
        StartBound, std::chrono::milliseconds(10));
    if (!announced || !process_->Running()) {
        throw std::runtime_error(name_ + " did not start: " + process_->StandardError());
    }
    WaitUntilManaging();
    // This window is not mapped; it exists to carry the answers to Sync's requests.
    probe_ = xcb_generate_id(x.Raw());
    xcb_create_window(x.Raw(), XCB_COPY_FROM_PARENT, probe_, x.Root(), -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    x.Sync();
}

// A manager may announce itself before it handles map requests: a probe is mapped, again
// with more patience each time, until it is taken on.
void Manager::WaitUntilManaging() {
    auto& x = desktop_.X();
    auto* c = x.Raw();
    // The waits grow as 300, 600, 1200, 2400, 4800 and then 5000 ms. The deadline is looked at
    // between tries, so the last try may run past it.
    auto patience = std::chrono::milliseconds(300);
    const auto deadline = std::chrono::steady_clock::now() + StartBound;
    while (std::chrono::steady_clock::now() < deadline) {
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, x.Root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, probe);
        x.Sync();
        const bool managed = xharness::WaitUntil([&] { return InClientList(x, probe); }, patience);
        patience = std::min(patience * 2, std::chrono::milliseconds(5000));
        xcb_destroy_window(c, probe);
        x.Sync();
        if (managed) {
            // Lets the manager drop the destroyed probe first, so that it is not still in the
            // client list when the checks begin.
            xharness::WaitUntil([&] { return !InClientList(x, probe); }, StartBound);
            return;
        }
    }
    throw std::runtime_error(name_ + " never took on a window");
}

// A round trip through the manager's queue: _NET_REQUEST_FRAME_EXTENTS on a window of ours.
void Manager::Sync() {
    auto& x = desktop_.X();
    // An answer left from an earlier Sync would end the wait below at once. The deletion and the
    // request use the same connection, so the server handles them in this order.
    xcb_delete_property(x.Raw(), probe_, x.Atom("_NET_FRAME_EXTENTS"));
    x.SendToRoot(probe_, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
    if (!xharness::WaitUntil(
            [&] { return x.GetProperty(probe_, "_NET_FRAME_EXTENTS").has_value(); },
            std::chrono::milliseconds(20000), std::chrono::milliseconds(0))) {
        throw std::runtime_error(name_ + " did not answer _NET_REQUEST_FRAME_EXTENTS");
    }
}

} // namespace startup_e2e
