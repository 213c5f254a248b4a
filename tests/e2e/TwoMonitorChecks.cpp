#include "Checks.h"
#include "ProgramUnderTest.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "xharness/Monitors.h"

#include <unistd.h>

namespace e2e {

namespace {

// The primary is neither at the origin nor of the other's size, and sits lower than it, so
// that a window placed by the origin, by the first output or by the screen shows as wrong.
const xharness::Rectangle OtherArea{0, 0, 1280, 1024};
const xharness::Rectangle PrimaryArea{1280, 100, 1920, 1080};

xharness::DesktopOptions TwoMonitorDesktop() {
    xharness::DesktopOptions options;
    options.Server.Kind = xharness::ServerOptions::TKind::XorgDummy;
    options.Server.Width = OtherArea.Width + PrimaryArea.Width;
    options.Server.Height = PrimaryArea.Bottom();
    options.WithWindowManager = false; // started once the outputs are in place
    return options;
}

void ExpectOtherUnchanged(xharness::Desktop& desktop, const xharness::Image& before) {
    const auto now = desktop.X().GetImage(OtherArea);
    long long changed = 0;
    for (std::size_t i = 0; i < now.Pixels.size(); ++i) {
        changed += now.Pixels[i] != before.Pixels[i] ? 1 : 0;
    }
    kit::Expect(changed == 0, std::to_string(changed) + " pixels of the other monitor changed");
}

void AddRunChecks(kit::CheckTable& table, xharness::Desktop& desktop, const SuiteContext& context) {
    const auto before = desktop.X().GetImage(OtherArea);
    AddFirstFrameCheck(table, desktop, context);
    AddCoverageChecks(table, desktop, context);
    ProgramUnderTest run(desktop, context.Program);
    table.Run("all 15 patterns on the primary, the other monitor unchanged", [&] {
        run.Window();
        run.ExpectPattern();
        ExpectOtherUnchanged(desktop, before);
        kit::WalkUp(run.Kit(), kit::StateBound, [&] { ExpectOtherUnchanged(desktop, before); });
    });
}

} // namespace

void AddTwoMonitorChecks(kit::CheckTable& table, const SuiteContext& context) {
    xharness::Desktop desktop(TwoMonitorDesktop());
    table.Run("RandR: primary " + PrimaryArea.Describe() + ", other " + OtherArea.Describe(), [&] {
        xharness::PlaceOutputs(desktop.X(),
                               {{"DUMMY0", OtherArea, false}, {"DUMMY1", PrimaryArea, true}});
        desktop.X().SetRootBackground(desktop.RootPixel());
        const auto monitors = xharness::ActiveMonitors(desktop.X());
        kit::Expect(monitors.size() == 2, std::to_string(monitors.size()) + " monitors");
        kit::Expect(xharness::PrimaryArea(desktop.X()) == PrimaryArea,
                    "primary is " + xharness::PrimaryArea(desktop.X()).Describe());
    });
    desktop.StartWindowManager();
    table.SetPrefix("openbox: ");
    AddRunChecks(table, desktop, context);
    desktop.StopWindowManager();
    // The frame openbox drew may linger until something repaints the root.
    desktop.X().SetRootBackground(desktop.RootPixel());
    table.SetPrefix("no window manager: ");
    AddRunChecks(table, desktop, context);
    table.SetPrefix("");
}

} // namespace e2e
