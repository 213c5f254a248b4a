// Keys into mutter through its RemoteDesktop D-Bus interface, on the session bus. Mutter ends a
// session when the D-Bus client that made it goes away, so one process holds the session and
// takes its orders on standard input:
//   key CODE    presses and releases the evdev key CODE; answers "ok"
// It answers "ready" once the session is started; end of input stops the session.
#include <cstdlib>
#include <gio/gio.h>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr const char* Service = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* SessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr int CallTimeoutMs = 5000;

struct TVariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using TReply = std::unique_ptr<GVariant, TVariantUnref>;

// One method call; on failure it says which and why, and the process ends.
TReply Call(GDBusConnection* bus, const std::string& path, const char* interface,
            const char* method, GVariant* arguments) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, Service, path.c_str(), interface, method,
                                                  arguments, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                  CallTimeoutMs, nullptr, &error);
    if (reply == nullptr) {
        std::cerr << "remote-desktop-keys: " << method << ": " << error->message << "\n";
        g_error_free(error);
        std::exit(1);
    }
    return TReply(reply);
}

void Key(GDBusConnection* bus, const std::string& session, unsigned code, bool pressed) {
    Call(bus, session, SessionInterface, "NotifyKeyboardKeycode",
         g_variant_new("(ub)", code, pressed ? TRUE : FALSE));
}

} // namespace

int main() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::cerr << "remote-desktop-keys: no session bus: " << error->message << "\n";
        g_error_free(error);
        return 1;
    }
    const TReply made =
        Call(bus, "/org/gnome/Mutter/RemoteDesktop", Service, "CreateSession", g_variant_new("()"));
    const gchar* path = nullptr;
    g_variant_get(made.get(), "(&o)", &path);
    const std::string session = path;
    Call(bus, session, SessionInterface, "Start", g_variant_new("()"));
    std::cout << "ready" << std::endl;
    std::string word;
    unsigned code = 0;
    while (std::cin >> word >> code && word == "key") {
        Key(bus, session, code, true);
        Key(bus, session, code, false);
        std::cout << "ok" << std::endl;
    }
    Call(bus, session, SessionInterface, "Stop", g_variant_new("()"));
    g_object_unref(bus);
    return 0;
}
