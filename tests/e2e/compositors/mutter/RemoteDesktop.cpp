/*
 * Opens a mutter remote desktop session over D-Bus and sends key events into it. The constructor
 * connects, creates the session and starts it, in that order, because the later calls go to the
 * object path that CreateSession returned. Each request passes through Call, which blocks until a
 * reply or a failure.
 */
#include "RemoteDesktop.h"

#include <gio/gio.h>
#include <stdexcept>

namespace mutter_e2e {

namespace {

constexpr const char* Service = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* SessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr int CallTimeoutMs = 5000;

// Takes ownership of the error: its text is copied before it is freed, so the caller's pointer is
// dead afterwards.
std::string Taken(GError* error) {
    std::string message = error != nullptr ? error->message : "no reason given";
    g_clear_error(&error);
    return message;
}

} // namespace

RemoteDesktop::RemoteDesktop() {
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus_ == nullptr) {
        throw std::runtime_error("no session bus: " + Taken(error));
    }
    Call("/org/gnome/Mutter/RemoteDesktop", Service, "CreateSession", g_variant_new("()"),
         &session_);
    Call(session_, SessionInterface, "Start", g_variant_new("()"));
}

RemoteDesktop::~RemoteDesktop() {
    try {
        Call(session_, SessionInterface, "Stop", g_variant_new("()"));
    } catch (const std::runtime_error&) {
        // mutter has gone already: so has the session.
    }
    g_object_unref(bus_);
}

void RemoteDesktop::Key(std::uint32_t code, bool pressed) {
    Call(session_, SessionInterface, "NotifyKeyboardKeycode",
         g_variant_new("(ub)", code, pressed ? TRUE : FALSE));
}

// arguments must be a fresh floating GVariant: the D-Bus call consumes it, so nothing here
// releases it.
void RemoteDesktop::Call(const std::string& path, const char* interface, const char* method,
                         void* arguments, std::string* objectPath) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, Service, path.c_str(), interface, method, static_cast<GVariant*>(arguments), nullptr,
        G_DBUS_CALL_FLAGS_NONE, CallTimeoutMs, nullptr, &error);
    if (reply == nullptr) {
        throw std::runtime_error(std::string("RemoteDesktop ") + method + ": " + Taken(error));
    }
    if (objectPath != nullptr) {
        const gchar* made = nullptr;
        // "&o" borrows the string from reply, so it has to be copied before reply is released.
        g_variant_get(reply, "(&o)", &made);
        *objectPath = made;
    }
    g_variant_unref(reply);
}

} // namespace mutter_e2e
