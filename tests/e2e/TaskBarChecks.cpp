/*
 * Reads back the window properties that window managers and task bars use to list, name, group and
 * picture a program, and compares them with fixed names, the process id and the icon file. All
 * checks share one run of the program and only read from it, so none depends on what another did.
 */
#include "Checks.h"
#include "NetWmIcon.h"
#include "ProgramUnderTest.h"
#include "XpmImage.h"
#include "kit/CheckFailure.h"
#include "xharness/ClientWindows.h"

namespace e2e {

void AddTaskBarChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                      const SuiteContext& context) {
    ProgramUnderTest run(desktop, context.Program);
    auto& x = desktop.X();
    table.Run("one top-level window", [&] {
        const auto window = run.Window();
        const auto clients = xharness::TopLevelClients(x);
        kit::Expect(clients.size() == 1 && clients.front() == window,
                    std::to_string(clients.size()) + " top-level clients");
        // The window manager maintains this root property, so without one there is nothing to
        // compare. The whole list is compared, so an extra client fails as well.
        if (desktop.HasWindowManager()) {
            const auto list = x.GetProperty(x.Root(), "_NET_CLIENT_LIST");
            kit::Expect(list && list->Words() == std::vector<std::uint32_t>{window},
                        "_NET_CLIENT_LIST does not hold just the window");
        }
    });
    table.Run("_NET_WM_NAME and WM_NAME \"Veskora\"", [&] {
        const auto name = x.GetProperty(run.Window(), "_NET_WM_NAME");
        // The message is built before Expect is called, even when the check passes, so the absent
        // case needs its own text here.
        const std::string shown = name ? '"' + name->Text() + '"' : "absent";
        kit::Expect(name && name->Type == x.Atom("UTF8_STRING") && name->Text() == "Veskora",
                    "_NET_WM_NAME is " + shown);
        const auto legacy = x.GetText(run.Window(), "WM_NAME");
        // An absent property compares unequal to the text, so it fails without a separate test.
        kit::Expect(legacy == "Veskora", "WM_NAME is " + legacy.value_or("absent"));
    });
    table.Run("WM_CLASS veskora, Veskora", [&] {
        const auto names = xharness::ClassOf(x, run.Window());
        kit::Expect(names && names->Instance == "veskora" && names->Class == "Veskora",
                    names ? "WM_CLASS is " + names->Instance + ", " + names->Class
                          : "WM_CLASS is absent");
    });
    table.Run("_NET_WM_PID is the process", [&] {
        const auto pid = x.GetProperty(run.Window(), "_NET_WM_PID");
        // Requires exactly one word, and the id of the process this run started, not merely some
        // id.
        kit::Expect(pid && pid->Words().size() == 1 &&
                        static_cast<pid_t>(pid->Words().front()) == run.Process().Pid(),
                    "_NET_WM_PID is wrong or absent");
    });
    table.Run("_NET_WM_ICON 32x32 equals MAINICON", [&] {
        const auto icon = x.GetProperty(run.Window(), "_NET_WM_ICON");
        // Checked before Words() is read below, because the pixels are 32-bit values.
        kit::Expect(icon && icon->Format == 32, "_NET_WM_ICON is absent");
        // The expected width and height come from the file as well, so the property is held to
        // whatever size the XPM has.
        const auto file = ReadXpmFile(context.IconXpm);
        ExpectNetWmIconImage(icon->Words(), file.Width, file.Height, file.Pixels, "MAINICON");
    });
}

} // namespace e2e
