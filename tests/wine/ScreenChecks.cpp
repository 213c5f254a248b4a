#include "Checks.h"
#include "Expected.h"
#include "Program.h"
#include "xharness/DamageWatch.h"
#include "xharness/Wait.h"

#include <set>

namespace wine {

namespace {

// From exec until the whole monitor is screen 0, every pixel read back is either the root
// (nothing drawn yet) or screen 0's blue.
void FirstFrame(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    const auto& x = desktop.X();
    const auto blue = x.Format().FromRgb(ScreenRgb[0]);
    std::set<std::uint32_t> foreign;
    const bool shown = xharness::WaitUntil(
        [&] {
            const auto image = x.GetImage(program.Monitor());
            bool allBlue = true;
            for (const auto pixel : image.Pixels) {
                if (pixel != blue) {
                    allBlue = false;
                    if (pixel != desktop.RootPixel()) {
                        foreign.insert(pixel);
                    }
                }
            }
            return allBlue || !program.Process().Running();
        },
        StartBound, std::chrono::milliseconds(0));
    std::string seen;
    for (const auto pixel : foreign) {
        seen.append(" ").append(x.Format().Describe(pixel));
    }
    Expect(foreign.empty(), "before the first full frame the monitor showed" + seen);
    if (!program.Process().Running()) {
        throw CheckFailed(
            "it ended before the first frame: " + program.Process().Status()->Describe() +
            "; stderr: " + program.Process().StandardError());
    }
    Expect(shown, "the monitor never became all screen 0; its stderr so far: " +
                      program.Process().StandardError());
    program.WaitForScreen(0);
    program.Close();
}

// Right presses through all fifteen, each compared pixel by pixel; then the clamp at the end.
void EveryScreen(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    program.WaitUntilReady();
    for (int screen = 1; screen <= LastScreen; ++screen) {
        program.Click(3);
        program.WaitForScreen(screen);
    }
    // Past the end nothing moves: the left press that follows shows 13.
    program.Click(3);
    program.Click(1);
    program.WaitForScreen(13);
    for (int screen = 12; screen >= 0; --screen) {
        program.Click(1);
        program.WaitForScreen(screen);
    }
    program.Click(1);
    program.Click(3);
    program.WaitForScreen(1);
    program.Close();
}

// The second press of a quick double click arrives as a double click and counts too.
void DoubleClicks(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    program.WaitUntilReady();
    for (const auto& [button, screen] : {std::pair{3, 2}, std::pair{3, 4}, std::pair{1, 2}}) {
        desktop.Pointer().Click(button);
        desktop.Pointer().Click(button);
        desktop.SyncWindowManager();
        program.WaitForScreen(screen);
        // The next single press starts a fresh click; it must not pair with the last one.
        program.Click(3);
        program.WaitForScreen(screen + 1);
        program.Click(1);
        program.WaitForScreen(screen);
    }
    program.Close();
}

// Middle, the wheel (4 to 7) and the side buttons (8, 9) change nothing and repaint nothing;
// the right press after them shows the very next screen.
void IgnoredButtons(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Program);
    const auto window = program.WaitForWindow();
    program.WaitUntilReady();
    program.Click(3);
    program.WaitForScreen(1);
    for (const int button : {2, 4, 5, 6, 7, 8, 9}) {
        xharness::DamageWatch damage(desktop.X(), window);
        damage.Reset();
        program.Click(button);
        program.Click(button);
        const auto drawn = damage.Collect(std::chrono::milliseconds(300));
        if (!drawn.empty()) {
            throw CheckFailed("X button " + std::to_string(button) + " repainted " +
                              std::to_string(drawn.size()) + " rectangles, first " +
                              drawn.front().Describe());
        }
        program.Click(3);
        program.WaitForScreen(2);
        program.Click(1);
        program.WaitForScreen(1);
    }
    program.Close();
}

} // namespace

void AddScreenChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                     const Builds& builds) {
    checks.Run("first frame is screen 0, no other colour before it",
               [&] { FirstFrame(wine, desktop, builds); });
    checks.Run("all fifteen screens pixel-exact, clamped at both ends",
               [&] { EveryScreen(wine, desktop, builds); });
    checks.Run("a double click counts twice", [&] { DoubleClicks(wine, desktop, builds); });
    checks.Run("middle, wheel and side buttons change and repaint nothing",
               [&] { IgnoredButtons(wine, desktop, builds); });
}

} // namespace wine
