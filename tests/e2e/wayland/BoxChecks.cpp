#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/DrawnBox.h"

#include <algorithm>

namespace wayland_e2e {

namespace {

// The box's OK button, as the box draws it.
constexpr std::uint32_t OkButton = 0xFCFCFCU;

// A right press in the middle of the screen: the next pattern, and the handler throws.
void ThrowAtCentre(WaylandProgram& run, const WaylandContext& context) {
    run.MoveTo(context.Width / 2, context.Height / 2, context.Width, context.Height);
    run.Click("right");
    run.ExpectPixel(context.Width / 2, context.Height / 2, kit::BoxFace,
                    "no error box after the throwing press", kit::BoxBound);
}

// The centre of the pixels of one colour.
std::pair<int, int> Find(const xharness::Image& image, std::uint32_t rgb) {
    int left = image.Width();
    int top = image.Height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.At(x, y) == rgb) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    kit::Expect(right >= 0, "nothing on the screen is " + Hex(rgb));
    return {(left + right) / 2, (top + bottom) / 2};
}

} // namespace

void AddBoxChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height);
    table.Run("first frame", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("a throwing press brings up a floating box titled Veskora, app id veskora", [&] {
        ThrowAtCentre(run, context);
        // Marking succeeds only when a window matches all the criteria.
        (void)sway.Message(
            {"--", R"([app_id="^veskora$" title="^Veskora$" floating] mark --add box)"});
    });
    table.Run("a press on the window while the box is up does not step; Enter dismisses", [&] {
        run.MoveTo(4, 4, context.Width, context.Height);
        run.Click("right");
        run.SetPattern(1); // the press must have done nothing
        sway.Type({"-s", "1000", "-k", "Return"});
        // The press came before Enter: had it stepped, pattern 2 would show now.
        (void)run.ExpectScreen();
    });
    table.Run("a click on OK dismisses the box", [&] {
        ThrowAtCentre(run, context);
        const auto [x, y] = Find(sway.Grab(), OkButton);
        run.MoveTo(x, y, context.Width, context.Height);
        run.Click("left");
        run.SetPattern(2); // the click was on the box
        (void)run.ExpectScreen();
    });
    table.Run("Esc dismisses the box", [&] {
        ThrowAtCentre(run, context);
        sway.Type({"-s", "1000", "-k", "Escape"});
        (void)run.ExpectScreen();
    });
    table.Run("each box also went to standard error", [&] {
        const std::string error = run.Process().StandardError();
        std::size_t count = 0;
        for (auto at = error.find("Veskora: boom.\n"); at != std::string::npos;
             at = error.find("Veskora: boom.\n", at + 1)) {
            ++count;
        }
        kit::Expect(count == 3, "standard error: " + error);
    });
    table.Run("Shift closes it with status 0", [&] { run.ExpectShiftCloses(); });
}

} // namespace wayland_e2e
