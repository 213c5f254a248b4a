/*
 * Builds the table of named suites and the command-line options, then leaves the run to the kit's
 * runner. Options write into one ConsoleContext that main owns, and the suites read it when they
 * run. Each suite boots its own guest, wraps it in a backend and adds its checks to the table, so
 * nothing done to one guest carries over to the next suite.
 */
#include "ConsoleBackend.h"
#include "ConsoleChecks.h"
#include "kit/CommonChecks.h"
#include "kit/SuiteRunner.h"

#include <functional>
#include <string>

using namespace console_e2e;

namespace {

// One suite: one guest booted for all its checks.
using Checks = std::function<void(kit::CheckTable&, ConsoleBackend&, const ConsoleContext&)>;

// kind names the guest in the checks' names when it is not the initramfs one.
kit::SuiteRunner::Suite InGuest(const ConsoleContext& context, const Checks& checks,
                                const std::string& kind = {}) {
    // context is captured by reference because main builds the suites before runner.Main gets the
    // arguments: a copy taken here would keep the defaults. checks and kind are copied, since the
    // arguments they refer to may be gone when the suite runs.
    return [&context, checks, kind](kit::CheckTable& table) {
        // A copy, so that the Kind set for this suite does not show up in the others.
        GuestConfig config = context.Guest;
        config.Kind = kind;
        // Declared before the backend that uses it, so it is destroyed after it, at the end of the
        // suite.
        Guest guest(config);
        ConsoleBackend backend(guest, context.Program, context.ThrowingProgram);
        table.SetPrefix(backend.Name() + ": ");
        checks(table, backend, context);
    };
}

} // namespace

int main(int argc, char** argv) {
    ConsoleContext context;
    kit::SuiteRunner runner;
    runner.Name = "veskora_console_e2e";
    runner.Suites = {
        {"floor", InGuest(context, AddFloorChecks)},
        {"console",
         InGuest(context,
                 [](kit::CheckTable& table, ConsoleBackend& backend, const ConsoleContext& c) {
                     AddConsoleChecks(table, backend, c);
                     AddSeatdClosedChecks(table, backend,
                                          c); // last, though seatd's socket is opened again
                 })},
        // The kit's table of checks, every closing key in one of the two.
        {"common",
         InGuest(context, [](kit::CheckTable& table, ConsoleBackend& backend,
                             const ConsoleContext&) { kit::AddCommonChecks(table, backend); })},
        {"common-one-key",
         InGuest(context,
                 [](kit::CheckTable& table, ConsoleBackend& backend, const ConsoleContext&) {
                     kit::AddCommonChecks(table, backend, kit::KeyRuns::First);
                 })},
        // The Debian guest: its user's login session, taken through logind.
        {"logind",
         InGuest(
             context,
             [](kit::CheckTable& table, ConsoleBackend& backend, const ConsoleContext& c) {
                 AddLogindChecks(table, backend, c);
                 AddConsoleChecks(table, backend, c);
                 kit::AddCommonChecks(table, backend, kit::KeyRuns::First);
             },
             "logind")},
        {"no-device",
         InGuest(context, [](kit::CheckTable& table, ConsoleBackend& backend,
                             const ConsoleContext&) { AddNoDeviceChecks(table, backend); })},
    };
    // The returned setter holds a reference to a field of context, which lives in main until
    // runner.Main has returned.
    const auto set = [](std::string& field) {
        return [&field](const std::string& value) { field = value; };
    };
    // std::stoi throws when the value does not start with a number or does not fit an int.
    const auto setInt = [](int& field) {
        return [&field](const std::string& value) { field = std::stoi(value); };
    };
    runner.Options = {
        {"--image", {[&](const std::string& v) { context.Guest.Image = v; }, true, "DIR"}},
        {"--display", {set(context.Guest.Display), false, "bochs|virtio|none"}},
        {"--width", {setInt(context.Guest.Width), false, "PIXELS"}},
        {"--height", {setInt(context.Guest.Height), false, "PIXELS"}},
        {"--program", {set(context.Program), true, "PATH"}},
        {"--throwing", {set(context.ThrowingProgram), true, "PATH"}},
        {"--floor", {set(context.Floor), true, "PATH"}},
        {"--modes", {set(context.Modes), false, "PATH"}},
    };
    return runner.Main(argc, argv);
}
