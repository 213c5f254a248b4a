// The module's one entry: the freedesktop idle inhibition, spoken over sd-bus. Nothing may
// throw across it: a failure is no inhibition.
#include "forms/sessionbus/IdleInhibitModule.h"

#include <new>
#include <systemd/sd-bus.h>

namespace forms::sessionbus {

namespace {

constexpr const char* Service = "org.freedesktop.ScreenSaver";
constexpr const char* Path = "/org/freedesktop/ScreenSaver";
constexpr const char* Interface = "org.freedesktop.ScreenSaver";
// The call is made on the event loop's thread: a saver slower than this is taken as absent.
constexpr std::uint64_t CallMicroseconds = 1000000;

struct TInhibition {
    sd_bus* Bus = nullptr; // kept open: a saver drops the inhibitions of a client that leaves
    std::uint32_t Cookie = 0;
};

// A call that starts no service: a session without a saver answers at once that it has none.
sd_bus_message* NewCall(sd_bus* bus, const char* member) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, Service, Path, Interface, member) < 0) {
        return nullptr;
    }
    (void)sd_bus_message_set_auto_start(call, 0);
    return call;
}

bool Inhibited(sd_bus* bus, const char* application, const char* reason, std::uint32_t& cookie) {
    sd_bus_message* call = NewCall(bus, "Inhibit");
    sd_bus_message* reply = nullptr;
    const bool inhibited = call != nullptr &&
                           sd_bus_message_append_basic(call, 's', application) >= 0 &&
                           sd_bus_message_append_basic(call, 's', reason) >= 0 &&
                           sd_bus_call(bus, call, CallMicroseconds, nullptr, &reply) >= 0 &&
                           sd_bus_message_read_basic(reply, 'u', &cookie) > 0;
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return inhibited;
}

void* Inhibit(const char* application, const char* reason) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        return nullptr;
    }
    std::uint32_t cookie = 0;
    auto* inhibition =
        Inhibited(bus, application, reason, cookie) ? new (std::nothrow) TInhibition : nullptr;
    if (inhibition == nullptr) {
        sd_bus_flush_close_unref(bus);
        return nullptr;
    }
    *inhibition = {bus, cookie};
    return inhibition;
}

void Release(void* held) {
    auto* inhibition = static_cast<TInhibition*>(held);
    sd_bus_message* call = NewCall(inhibition->Bus, "UnInhibit");
    if (call != nullptr && sd_bus_message_append_basic(call, 'u', &inhibition->Cookie) >= 0) {
        (void)sd_bus_call(inhibition->Bus, call, CallMicroseconds, nullptr, nullptr);
    }
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(inhibition->Bus);
    delete inhibition;
}

constexpr TIdleInhibitApi Api{TIdleInhibitApi::CurrentVersion, &Inhibit, &Release};

} // namespace

} // namespace forms::sessionbus

extern "C" __attribute__((visibility("default"))) const forms::sessionbus::TIdleInhibitApi*
veskora_idle_inhibit_api() {
    return &forms::sessionbus::Api;
}
