#include "Checks.h"
#include "IconScaler.h"
#include "NetWmIcon.h"
#include "forms/Icon.h"
#include "kit/Run.h"
#include "xharness/Wait.h"

#include <array>
#include <fstream>
#include <sstream>

namespace wine {

namespace {

// SM_CXICON and SM_CXSMICON under Wine: the sizes the program loads its two icons at.
constexpr std::array IconSizes{32, 16};

forms::TIcon ReadIcon(const std::filesystem::path& xpm) {
    std::ifstream in(xpm, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    forms::TIcon icon = forms::ReadXpmIcon(text.str());
    kit::Expect(!icon.IsEmpty(), "cannot read the icon " + xpm.string());
    return icon;
}

// Another process's WM_GETICON is never sent under Wine; but winex11, in the window's own
// process, puts the window's icons (its WM_GETICON answers, else its class's, else Wine's own
// logo) on its X window as _NET_WM_ICON. Read once it is up, before it is closed.
std::vector<std::uint32_t> WindowIcons(WineBackend& backend, const std::filesystem::path& exe) {
    auto driver = backend.StartBuild(exe);
    auto& program = *driver;
    kit::Run run(std::move(driver));
    auto& x = program.Desktop().X();
    std::optional<xharness::Property> icons;
    const bool set = xharness::WaitUntil(
        [&] {
            icons = x.GetProperty(program.Window(), "_NET_WM_ICON");
            return icons.has_value();
        },
        kit::StateBound);
    // Not by a key: the copy without its entry is a tool window, which openbox gives no focus.
    program.CloseFromWindowManager();
    run.ExpectEnd(0, "the window manager's close");
    kit::Expect(set && icons->Format == 32, "its window has no _NET_WM_ICON");
    return icons->Words();
}

// The icon at each size the program loads, as the tool that writes its .ico resamples it.
void ExpectMainIcon(const std::vector<std::uint32_t>& words, const forms::TIcon& source) {
    for (const int size : IconSizes) {
        const forms::TIcon image = tools::ScaleIcon(source, size, size);
        e2e::ExpectNetWmIconImage(words, size, size, image.Pixels, "MAINICON");
    }
}

} // namespace

void AddWindowIconChecks(kit::CheckTable& table, WineBackend& backend) {
    const auto& builds = backend.Under();
    if (builds.IconXpm.empty() || builds.NoIcons.empty()) {
        table.NotChecked("its window's icons", "no --icon or --no-icons given");
        return;
    }
    table.Run(
        "its window's icons, as winex11 puts them on its X window (_NET_WM_ICON), are "
        "MAINICON at 32 and 16 pixels",
        [&] { ExpectMainIcon(WindowIcons(backend, builds.Program), ReadIcon(builds.IconXpm)); });
    table.Run("a broken copy with no icons of its own fails that", [&] {
        const auto words = WindowIcons(backend, builds.NoIcons);
        bool caught = false;
        try {
            ExpectMainIcon(words, ReadIcon(builds.IconXpm));
        } catch (const kit::CheckFailure&) {
            caught = true;
        }
        kit::Expect(caught, "its _NET_WM_ICON shows MAINICON too");
    });
}

} // namespace wine
