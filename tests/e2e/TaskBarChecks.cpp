/*
 * Checks what a program's top-level window tells a task bar and window manager: that there is just
 * one such window, its title, class, process id and icon. AddTaskBarChecks starts a single run,
 * and its checks read that run's window properties through the desktop's X connection. The icon
 * check hands the property's raw words to ExpectIcon, which searches them for an image of the
 * XPM's size and compares it pixel by pixel.
 */
#include "Checks.h"
#include "ProgramUnderTest.h"
#include "XpmImage.h"
#include "kit/CheckFailure.h"
#include "xharness/ClientWindows.h"

#include <cstdio>

namespace e2e {

namespace {

// Zero-padded to eight digits, so 255 gives 0x000000ff; with the prefix and the terminating null
// that takes 11 of the 16 bytes.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// _NET_WM_ICON holds images as width, height, then width * height ARGB words; transparent
// pixels need only be transparent.
void ExpectIcon(const std::vector<std::uint32_t>& words, const XpmImage& icon) {
    std::size_t at = 0;
    while (at + 2 <= words.size()) {
        const auto width = words[at];
        const auto height = words[at + 1];
        // Widened before multiplying, so that where size_t has 64 bits the product of two 32-bit
        // sizes cannot wrap.
        const std::size_t count = static_cast<std::size_t>(width) * height;
        // A header that claims more words than remain ends the search, which then fails below
        // instead of reading past the end.
        if (at + 2 + count > words.size()) {
            break;
        }
        if (static_cast<int>(width) == icon.Width && static_cast<int>(height) == icon.Height) {
            for (std::size_t i = 0; i < count; ++i) {
                const auto got = words[at + 2 + i];
                const auto want = icon.Pixels[i];
                // The top byte is alpha. A wanted 0x00000000 accepts 0x00ffffff, but a wanted
                // pixel with any alpha must match in all 32 bits.
                const bool same = (want >> 24U) == 0 ? (got >> 24U) == 0 : got == want;
                kit::Expect(same, "pixel (" + std::to_string(i % width) + ", " +
                                      std::to_string(i / width) + ") is " + Hex(got) +
                                      ", MAINICON has " + Hex(want));
            }
            return;
        }
        // Skips an image of another size: a 16x16 one takes 2 + 256 words, so the next header is
        // at 258.
        at += 2 + count;
    }
    throw kit::CheckFailure("no " + std::to_string(icon.Width) + "x" + std::to_string(icon.Height) +
                            " image in _NET_WM_ICON (" + std::to_string(words.size()) + " words)");
}

} // namespace

// The checks hold run by reference, so they have to finish before this function returns.
void AddTaskBarChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                      const SuiteContext& context) {
    ProgramUnderTest run(desktop, context.Program);
    auto& x = desktop.X();
    table.Run("one top-level window", [&] {
        const auto window = run.Window();
        const auto clients = xharness::TopLevelClients(x);
        kit::Expect(clients.size() == 1 && clients.front() == window,
                    std::to_string(clients.size()) + " top-level clients");
        // The manager maintains _NET_CLIENT_LIST on the root, so without one there is nothing to
        // compare.
        if (desktop.HasWindowManager()) {
            const auto list = x.GetProperty(x.Root(), "_NET_CLIENT_LIST");
            kit::Expect(list && list->Words() == std::vector<std::uint32_t>{window},
                        "_NET_CLIENT_LIST does not hold just the window");
        }
    });
    table.Run("_NET_WM_NAME and WM_NAME \"Veskora\"", [&] {
        const auto name = x.GetProperty(run.Window(), "_NET_WM_NAME");
        const std::string shown = name ? '"' + name->Text() + '"' : "absent";
        kit::Expect(name && name->Type == x.Atom("UTF8_STRING") && name->Text() == "Veskora",
                    "_NET_WM_NAME is " + shown);
        const auto legacy = x.GetText(run.Window(), "WM_NAME");
        kit::Expect(legacy == "Veskora", "WM_NAME is " + legacy.value_or("absent"));
    });
    table.Run("WM_CLASS veskora, Veskora", [&] {
        const auto names = xharness::ClassOf(x, run.Window());
        // The message is built even when the check passes, so it too must test names before
        // reading through it.
        kit::Expect(names && names->Instance == "veskora" && names->Class == "Veskora",
                    names ? "WM_CLASS is " + names->Instance + ", " + names->Class
                          : "WM_CLASS is absent");
    });
    table.Run("_NET_WM_PID is the process", [&] {
        const auto pid = x.GetProperty(run.Window(), "_NET_WM_PID");
        kit::Expect(pid && pid->Words().size() == 1 &&
                        static_cast<pid_t>(pid->Words().front()) == run.Process().Pid(),
                    "_NET_WM_PID is wrong or absent");
    });
    table.Run("_NET_WM_ICON 32x32 equals MAINICON", [&] {
        const auto icon = x.GetProperty(run.Window(), "_NET_WM_ICON");
        kit::Expect(icon && icon->Format == 32, "_NET_WM_ICON is absent");
        ExpectIcon(icon->Words(), ReadXpmFile(context.IconXpm));
    });
}

} // namespace e2e
