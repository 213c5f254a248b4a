// A session's screen saver for the tests: owns org.freedesktop.ScreenSaver on the bus that
// DBUS_SESSION_BUS_ADDRESS names, answers Inhibit and UnInhibit as a desktop's saver does, and
// prints one line a call ("Inhibit <application> <cookie>", "UnInhibit <cookie>"), after
// "ready" once it owns the name. Runs until it is ended by a signal.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <systemd/sd-bus.h>

namespace {

int OnInhibit(sd_bus_message* call, void* data, sd_bus_error* /*error*/) {
    const char* application = nullptr;
    const char* reason = nullptr;
    if (sd_bus_message_read(call, "ss", &application, &reason) < 0) {
        return -EINVAL;
    }
    auto& last = *static_cast<std::uint32_t*>(data);
    ++last;
    std::printf("Inhibit %s %u\n", application, last);
    std::fflush(stdout);
    return sd_bus_reply_method_return(call, "u", last);
}

int OnUnInhibit(sd_bus_message* call, void* /*data*/, sd_bus_error* /*error*/) {
    std::uint32_t cookie = 0;
    if (sd_bus_message_read(call, "u", &cookie) < 0) {
        return -EINVAL;
    }
    std::printf("UnInhibit %u\n", cookie);
    std::fflush(stdout);
    return sd_bus_reply_method_return(call, "");
}

const sd_bus_vtable Table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Inhibit", "ss", "u", OnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("UnInhibit", "u", "", OnUnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

} // namespace

int main() {
    sd_bus* bus = nullptr;
    std::uint32_t last = 0;
    if (sd_bus_open_user(&bus) < 0 ||
        sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/ScreenSaver",
                                 "org.freedesktop.ScreenSaver", Table, &last) < 0 ||
        sd_bus_request_name(bus, "org.freedesktop.ScreenSaver", 0) < 0) {
        std::fprintf(stderr, "cannot serve org.freedesktop.ScreenSaver\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0) {
            return 1;
        }
        if (processed == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) {
            return 1;
        }
    }
}
